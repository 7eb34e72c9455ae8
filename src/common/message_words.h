// Words that messages of both programs share: a piece of input quoted so that
// it can do no harm on a terminal, a glyph number, a count.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// At most this many characters of a piece of input reach a message; a file
// name, which the user chose, is shown up to the longest path the system takes.
inline constexpr size_t kMaxQuotedCharacters = 40;
inline constexpr size_t kMaxQuotedPath = 4096;

// `text` as it may be shown: control characters, DEL and bytes that are not
// UTF-8 as \xHH, a backslash as \\, and cut after `limit` characters with
// "…". No quotes are added.
std::string QuoteInput(std::string_view text, size_t limit = kMaxQuotedCharacters);

// The same between single quotes: 'text'.
std::string Quoted(std::string_view text);

// A glyph or character code as "65 (0x41)".
std::string GlyphNumber(int64_t code);

// "1 glyph", "3 glyphs".
std::string Plural(int64_t count, std::string_view one, std::string_view many);
