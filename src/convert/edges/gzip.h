// gzip data read and written, for compressed console fonts and BDF files; the
// work is done by zlib in the converter's library module (library_module.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Decompresses gzip data: every member of it, one after another, as gzip -d
// does, and zero bytes after the last, which pad a file. False, with `problem`
// set, for data that is not gzip, is damaged or ends early, has other bytes
// after its last member, or grows beyond `limit` bytes.
bool Gunzip(std::string_view compressed, size_t limit, std::string& plain, std::string& problem);

// One gzip stream of `plain`. False, with `problem` set, when zlib cannot be
// loaded or fails.
bool Gzip(std::string_view plain, std::string& compressed, std::string& problem);
