// gzip compression through zlib, for console fonts written as .psf.gz.
#pragma once

#include <string>
#include <string_view>

// One gzip stream of `plain`. False, with `problem` set, when zlib cannot be
// loaded or fails.
bool Gzip(std::string_view plain, std::string& compressed, std::string& problem);
