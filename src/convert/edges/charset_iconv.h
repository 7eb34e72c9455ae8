// Code pages by the names glibc's iconv knows (iconv -l): CP437, CP1251,
// KOI8-R, ISO-8859-5 and the rest.
#pragma once

#include <string>

#include "convert/glyphs/code_table.h"

// The character of each single byte 0..255 in the code page; a byte the code
// page leaves undefined, or that starts a longer sequence, stands for none.
// False when iconv knows no code page of that name.
bool CharsetCodes(const std::string& name, CodeTable& table);
