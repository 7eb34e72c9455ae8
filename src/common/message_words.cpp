#include "common/message_words.h"

#include <cstdio>

#include "convert/glyphs/utf8_decode.h"

std::string QuoteInput(std::string_view text, size_t limit) {
  std::string shown;
  size_t characters = 0;
  for (size_t pos = 0; pos < text.size(); ++characters) {
    if (characters == limit) return shown + "…";
    const size_t start = pos;
    uint32_t code = 0;
    if (DecodeUtf8(text, pos, code) && code >= 0x20 && code != 0x7F && (code < 0x80 || code > 0x9F)) {
      if (code == '\\') shown += '\\';
      shown.append(text.substr(start, pos - start));
      continue;
    }
    // A control character, or a byte that starts no character: one byte shown.
    pos = start + 1;
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(text[start]));
    shown += escaped;
    if (code >= 0x80 && code <= 0x9F) {  // C1 controls are two bytes in UTF-8
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(text[start + 1]));
      shown += escaped;
      pos = start + 2;
    }
  }
  return shown;
}

std::string Quoted(std::string_view text) { return "'" + QuoteInput(text) + "'"; }

std::string GlyphNumber(int64_t code) {
  char text[48];
  std::snprintf(text, sizeof text, "%lld (0x%02llX)", static_cast<long long>(code),
                static_cast<unsigned long long>(code));
  return text;
}

std::string Plural(int64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}
