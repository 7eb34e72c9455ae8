// gzip decompression through GIO, for compressed console fonts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Decompresses one gzip stream. False, with `problem` set, for data that is
// not gzip, is damaged or ends early, or grows beyond `limit` bytes.
bool Gunzip(std::string_view compressed, size_t limit, std::string& plain, std::string& problem);
