// Quoting any bytes for a message: what comes out is UTF-8 with no control
// character, no longer than the limit allows, and says exactly the bytes it
// shows (undoing the escapes gives the input, or its start before the "…").
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/message_words.h"
#include "harmless_message.h"

namespace {

constexpr std::string_view kEllipsis = "…";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  std::abort();  // only upper-case digits are written
}

// The bytes that `shown` stands for: \\ a backslash, \xHH a byte.
std::string Unescaped(std::string_view shown) {
  std::string bytes;
  for (size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] != '\\') {
      bytes += shown[i];
      continue;
    }
    if (i + 1 < shown.size() && shown[i + 1] == '\\') {
      bytes += '\\';
      ++i;
    } else if (i + 3 < shown.size() && shown[i + 1] == 'x') {
      bytes += static_cast<char>(HexDigit(shown[i + 2]) * 16 + HexDigit(shown[i + 3]));
      i += 3;
    } else {
      std::abort();  // a lone backslash could start a forged escape
    }
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the limit: short ones, and the default.
  const size_t limit = data[0] == 0xFF ? kMaxQuotedCharacters : data[0] % 64;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string shown = QuoteInput(text, limit);

  // At most 16 bytes a character (a 4-byte character escaped), and the "…".
  if (!HarmlessMessage(shown, 16 * limit + kEllipsis.size())) std::abort();
  const bool whole = Unescaped(shown) == text;
  const bool cut = shown.ends_with(kEllipsis) &&
                   text.starts_with(Unescaped(std::string_view(shown).substr(0, shown.size() - kEllipsis.size())));
  if (!whole && !cut) std::abort();
  return 0;
}
