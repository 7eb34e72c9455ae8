#include "convert/exports/u8g2_font.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <tuple>

#include "common/hex_digit.h"
#include "common/message_words.h"
#include "common/table_rows.h"
#include "convert/exports/c_table.h"
#include "convert/glyphs/code_table.h"
#include "convert/glyphs/ink_box.h"

namespace {

constexpr U8g2BoxInfo kBoxes[] = {
    {"t", U8g2Box::kInk, "each glyph its ink box (the smallest font)"},
    {"h", U8g2Box::kHeight,
     "every glyph the font's height, from the pen to its advance: a line drawn\n"
     "in solid font mode paints its background"},
    {"m", U8g2Box::kMonospace, "every glyph the font's whole cell"},
    {"8", U8g2Box::kTiles, "every glyph the cell in whole 8 x 8 tiles, advancing by its tiles"},
};

// Header bytes by their place.
constexpr size_t kModeByte = 1;
constexpr size_t kWidthBytes = 2;  // the seven bit widths from here: zero runs, one runs, w, h, x, y, advance
constexpr std::string_view kWidthNames[] = {"zero run bits", "one run bits", "width bits", "height bits",
                                            "x offset bits", "y offset bits", "advance bits"};
constexpr size_t kBoxBytes = 9;  // the font's box: w, h, x, y
constexpr size_t kAscentBytes = 13;  // ascent of 'A', descent of 'g', ascent and descent of '('
constexpr size_t kUpperAByte = 17, kLowerAByte = 19, kUnicodeByte = 21;

// The widest field and run the decoder reads: its bytes are read 8 bits at a time.
constexpr int kMaxBits = 8;

// Every piece of a glyph's box, in the order its stream holds them.
struct GlyphFields {
  int width, height, x, y, advance;
};

// The smallest width 1..8 that holds 0..high, or 9 when none does.
int UnsignedBits(int high) {
  int bits = 1;
  while (bits <= kMaxBits && high >= 1 << bits) ++bits;
  return bits;
}

// The smallest width 1..8 whose value + 2^(bits - 1) holds low..high, or 9.
int SignedBits(int low, int high) {
  int bits = 1;
  while (bits <= kMaxBits && (low < -(1 << (bits - 1)) || high >= 1 << (bits - 1))) ++bits;
  return bits;
}

// A zero run and the one run after it, as the glyph's pixels have them.
struct RunPair {
  uint32_t zeros, ones;
};

// The glyph's box as pairs of runs, row after row: each pair its zeros, then
// its ones; only the last pair may have no ones.
void AppendRuns(const U8g2Glyph& glyph, std::vector<RunPair>& runs) {
  uint32_t zeros = 0, ones = 0;
  for (uint8_t pixel : glyph.pixels) {
    if (pixel != 0) {
      ++ones;
      continue;
    }
    if (ones != 0) {
      runs.push_back({zeros, ones});
      zeros = ones = 0;
    }
    ++zeros;
  }
  if (zeros != 0 || ones != 0) runs.push_back({zeros, ones});
}

// The pairs of runs that fields of `zero_bits` and `one_bits` can hold, in
// order, to `sink`: a run too long for its field is split, longest pieces
// first (a zero run into pairs of no ones, a one run into pairs of no zeros).
template <typename Sink>
void SplitRuns(std::span<const RunPair> runs, int zero_bits, int one_bits, Sink& sink) {
  const uint32_t most_zeros = (1u << zero_bits) - 1, most_ones = (1u << one_bits) - 1;
  for (RunPair run : runs) {
    uint32_t zeros = run.zeros, ones = run.ones;
    if (zeros > most_zeros) {
      const uint32_t pieces = (zeros - 1) / most_zeros;
      sink.Pairs(most_zeros, 0, pieces);
      zeros -= pieces * most_zeros;
    }
    if (ones > most_ones) {
      const uint32_t pieces = (ones - 1) / most_ones;
      sink.Pairs(zeros, most_ones, 1);
      sink.Pairs(0, most_ones, pieces - 1);
      ones -= pieces * most_ones;
      zeros = 0;
    }
    sink.Pairs(zeros, ones, 1);
  }
}

// A pair equal to the one before costs one bit (a repeat); any other pair
// its two fields and the 0 that ends the pairs before it (or, for the last,
// the stream).
struct RunBitCount {
  size_t pair_bits;
  size_t bits = 0;
  bool any = false;
  uint32_t zeros = 0, ones = 0;
  void Pair(uint32_t new_zeros, uint32_t new_ones) {
    if (any && new_zeros == zeros && new_ones == ones) {
      ++bits;
      return;
    }
    bits += pair_bits;
    any = true;
    zeros = new_zeros;
    ones = new_ones;
  }
  // `count` of one pair: all but the first repeats.
  void Pairs(uint32_t new_zeros, uint32_t new_ones, uint32_t count) {
    if (count == 0) return;
    Pair(new_zeros, new_ones);
    bits += count - 1;
  }
};

// Bits into bytes, least significant first.
class BitWriter {
 public:
  explicit BitWriter(std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  void Put(uint32_t value, int bits) {
    for (int i = 0; i < bits; ++i, used_ = (used_ + 1) % 8) {
      if (used_ == 0) bytes_.push_back(0);
      bytes_.back() = static_cast<uint8_t>(bytes_.back() | (value >> i & 1) << used_);
    }
  }
  void PutSigned(int value, int bits) { Put(static_cast<uint32_t>(value + (1 << (bits - 1))), bits); }

 private:
  std::vector<uint8_t>& bytes_;
  int used_ = 0;
};

struct RunWriter {
  BitWriter& out;
  int zero_bits, one_bits;
  bool any = false;
  uint32_t zeros = 0, ones = 0;
  void Pair(uint32_t new_zeros, uint32_t new_ones) {
    if (any && new_zeros == zeros && new_ones == ones) {
      out.Put(1, 1);
      return;
    }
    if (any) out.Put(0, 1);
    out.Put(new_zeros, zero_bits);
    out.Put(new_ones, one_bits);
    any = true;
    zeros = new_zeros;
    ones = new_ones;
  }
  void Pairs(uint32_t new_zeros, uint32_t new_ones, uint32_t count) {
    for (uint32_t n = 0; n < count; ++n) Pair(new_zeros, new_ones);
  }
  void End() {
    if (any) out.Put(0, 1);
  }
};

// The header widths of a font's fields: the smallest that hold every
// glyph's value (a wider field only makes every glyph longer).
struct FieldWidths {
  int width = 1, height = 1, x = 1, y = 1, advance = 1;
  int Sum() const { return width + height + x + y + advance; }
};

FieldWidths WidthsOf(const std::vector<U8g2Glyph>& glyphs) {
  int most_width = 0, most_height = 0, low_x = 0, high_x = 0, low_y = 0, high_y = 0, low_advance = 0,
      high_advance = 0;
  for (const U8g2Glyph& glyph : glyphs) {
    most_width = std::max(most_width, glyph.width);
    most_height = std::max(most_height, glyph.height);
    low_x = std::min(low_x, glyph.x);
    high_x = std::max(high_x, glyph.x);
    low_y = std::min(low_y, glyph.y);
    high_y = std::max(high_y, glyph.y);
    low_advance = std::min(low_advance, glyph.advance);
    high_advance = std::max(high_advance, glyph.advance);
  }
  return {UnsignedBits(most_width), UnsignedBits(most_height), SignedBits(low_x, high_x), SignedBits(low_y, high_y),
          SignedBits(low_advance, high_advance)};
}

// A record's code and jump: one byte of code below 256, two above.
size_t RecordHeader(uint32_t code) { return code < 256 ? 2 : 3; }

// The run widths of the smallest font whose every record fits, or, when no
// pair makes every record fit, the pair whose longest record is shortest
// (`fits` false).
struct RunWidths {
  int zero_bits = 1, one_bits = 1;
  bool fits = false;
  size_t longest = 0;        // the longest record's bytes
  size_t longest_glyph = 0;  // and its glyph
};

RunWidths ChooseRunWidths(const std::vector<U8g2Glyph>& glyphs, const std::vector<RunPair>& runs,
                          const std::vector<size_t>& starts, int field_bits, U8g2RunBits given) {
  // A field wider than the longest run of its kind only adds bits.
  uint32_t most_zeros = 0, most_ones = 0;
  for (RunPair run : runs) {
    most_zeros = std::max(most_zeros, run.zeros);
    most_ones = std::max(most_ones, run.ones);
  }
  auto bits_for = [](uint32_t most) { return std::min(UnsignedBits(static_cast<int>(most)), kMaxBits); };
  const bool chosen = given.zeros == 0 && given.ones == 0;
  const int first_zero = chosen ? 1 : given.zeros, last_zero = chosen ? bits_for(most_zeros) : given.zeros;
  const int first_one = chosen ? 1 : given.ones, last_one = chosen ? bits_for(most_ones) : given.ones;
  // A glyph whose runs all fit their fields is split nowhere: its pairs and
  // their repeats are its own, whatever the widths. Splitting only adds
  // bits, so that count is also the least any glyph takes.
  struct Unsplit {
    uint32_t most_zeros = 0, most_ones = 0;
    size_t pairs = 0, new_pairs = 0;  // all, and those unlike the one before
  };
  std::vector<Unsplit> unsplit(glyphs.size());
  for (size_t n = 0; n < glyphs.size(); ++n)
    for (size_t k = starts[n]; k < starts[n + 1]; ++k) {
      Unsplit& glyph = unsplit[n];
      glyph.most_zeros = std::max(glyph.most_zeros, runs[k].zeros);
      glyph.most_ones = std::max(glyph.most_ones, runs[k].ones);
      ++glyph.pairs;
      if (k == starts[n] || runs[k].zeros != runs[k - 1].zeros || runs[k].ones != runs[k - 1].ones) ++glyph.new_pairs;
    }
  auto record_of = [&](size_t n, size_t bits) {
    return RecordHeader(glyphs[n].code) + (static_cast<size_t>(field_bits) + bits + 7) / 8;
  };
  struct Candidate {
    size_t least;  // the font's bytes were no run split
    int zero_bits, one_bits;
  };
  std::vector<Candidate> candidates;
  for (int zero_bits = first_zero; zero_bits <= last_zero; ++zero_bits)
    for (int one_bits = first_one; one_bits <= last_one; ++one_bits) {
      const size_t pair_bits = static_cast<size_t>(zero_bits + one_bits + 1);
      size_t least = 0;
      for (size_t n = 0; n < glyphs.size(); ++n)
        least += record_of(n, unsplit[n].new_pairs * pair_bits + (unsplit[n].pairs - unsplit[n].new_pairs));
      candidates.push_back({least, zero_bits, one_bits});
    }
  // The most promising first; the rest once none can be smaller than the best.
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    return std::tie(a.least, a.zero_bits, a.one_bits) < std::tie(b.least, b.zero_bits, b.one_bits);
  });
  RunWidths best;
  size_t best_total = SIZE_MAX;
  bool any = false;
  for (const Candidate& candidate : candidates) {
    if (any && best.fits && candidate.least > best_total) break;
    const int zero_bits = candidate.zero_bits, one_bits = candidate.one_bits;
    const uint32_t most_zeros_held = (1u << zero_bits) - 1, most_ones_held = (1u << one_bits) - 1;
    const size_t pair_bits = static_cast<size_t>(zero_bits + one_bits + 1);
    size_t total = 0, longest = 0, longest_glyph = 0;
    // The least the glyphs still to count take: once the total and that pass
    // a best font that fits, this pair cannot be better.
    size_t least_left = candidate.least;
    bool beaten = false;
    for (size_t n = 0; n < glyphs.size() && !beaten; ++n) {
      const size_t unsplit_bits = unsplit[n].new_pairs * pair_bits + (unsplit[n].pairs - unsplit[n].new_pairs);
      size_t bits = unsplit_bits;
      if (unsplit[n].most_zeros > most_zeros_held || unsplit[n].most_ones > most_ones_held) {
        RunBitCount count{pair_bits};
        SplitRuns(std::span(runs).subspan(starts[n], starts[n + 1] - starts[n]), zero_bits, one_bits, count);
        bits = count.bits;
      }
      const size_t record = record_of(n, bits);
      total += record;
      least_left -= record_of(n, unsplit_bits);
      if (record > longest) {
        longest = record;
        longest_glyph = n;
      }
      beaten = any && best.fits && total + least_left > best_total;
    }
    if (beaten) continue;
    // Of two fonts of one size, the one of the narrower zero runs, then one runs.
    const bool fits = longest <= static_cast<size_t>(kU8g2MaxRecord);
    const bool smaller = total < best_total ||
                         (total == best_total && std::tie(zero_bits, one_bits) < std::tie(best.zero_bits, best.one_bits));
    const bool better = !any || (fits && (!best.fits || smaller)) || (!fits && !best.fits && longest < best.longest);
    if (better) {
      best = {zero_bits, one_bits, fits, longest, longest_glyph};
      best_total = total;
      any = true;
    }
  }
  return best;
}

void WriteRecord(const U8g2Glyph& glyph, std::span<const RunPair> runs, const FieldWidths& fields,
                 const RunWidths& widths, std::vector<uint8_t>& bytes) {
  const size_t start = bytes.size();
  if (glyph.code >= 256) bytes.push_back(static_cast<uint8_t>(glyph.code >> 8));
  bytes.push_back(static_cast<uint8_t>(glyph.code & 0xFF));
  bytes.push_back(0);  // the jump, once the record's length is known
  BitWriter out(bytes);
  out.Put(static_cast<uint32_t>(glyph.width), fields.width);
  out.Put(static_cast<uint32_t>(glyph.height), fields.height);
  out.PutSigned(glyph.x, fields.x);
  out.PutSigned(glyph.y, fields.y);
  out.PutSigned(glyph.advance, fields.advance);
  // The decoder reads runs only for a glyph of some width.
  if (glyph.width > 0) {
    RunWriter writer{out, widths.zero_bits, widths.one_bits};
    SplitRuns(runs, widths.zero_bits, widths.one_bits, writer);
    writer.End();
  }
  bytes[start + RecordHeader(glyph.code) - 1] = static_cast<uint8_t>(bytes.size() - start);
}

void PutWord(std::vector<uint8_t>& bytes, size_t at, size_t value) {
  bytes[at] = static_cast<uint8_t>(value >> 8 & 0xFF);
  bytes[at + 1] = static_cast<uint8_t>(value & 0xFF);
}

uint8_t SignedByte(int value) { return static_cast<uint8_t>(value & 0xFF); }

// The ink's ascent (rows above the baseline) and descent (its bottom row's
// height above it, below 0 under it) of a character; the cell's own when the
// font lacks it or it has no ink.
struct InkHeights {
  int ascent, descent;
};

InkHeights InkHeightsOf(const Font& font, std::span<const CharacterGlyph> index, uint32_t character) {
  const Glyph* glyph = GlyphOfCharacter(index, character);
  const InkBox ink = glyph ? InkBoxOf(font, *glyph) : InkBox{};
  if (ink.empty) return {font.ascent, -font.Descent()};
  return {font.ascent - ink.top, font.ascent - ink.top - ink.height};
}

U8g2Unwritable Unwritable(U8g2Limit limit, uint32_t character, std::string_view field, int value, int low,
                           int high) {
  return {limit, character, field, value, low, high};
}

// The first of `values` outside low..high, as a problem of `limit`; kNone when all fit.
struct NamedValue {
  std::string_view field;
  int value, low, high;
};

U8g2Unwritable FirstOutside(U8g2Limit limit, uint32_t character, std::initializer_list<NamedValue> values) {
  for (const NamedValue& value : values)
    if (value.value < value.low || value.value > value.high)
      return Unwritable(limit, character, value.field, value.value, value.low, value.high);
  return {};
}

constexpr int kLowSigned = -128, kHighSigned = 127, kHighUnsigned = 255;

}  // namespace

std::span<const U8g2BoxInfo> U8g2Boxes() { return kBoxes; }

const U8g2BoxInfo* FindU8g2Box(std::string_view name) { return FindRow(U8g2Boxes(), name); }

const U8g2BoxInfo& U8g2BoxRow(U8g2Box box) { return kBoxes[static_cast<size_t>(box)]; }

std::string DescribeU8g2Unwritable(const U8g2Unwritable& problem) {
  const std::string glyph = "glyph " + QuotedCharacter(problem.character);
  const std::string range = std::to_string(problem.low) + " to " + std::to_string(problem.high);
  switch (problem.limit) {
    case U8g2Limit::kNone: return "";
    case U8g2Limit::kPastLastCode:
      return "character " + QuotedCharacter(problem.character) +
             " lies past U+FFFF, the last code a u8g2 font holds: leave it out (--codes)";
    case U8g2Limit::kRecordSize:
      return glyph + " needs a record of " + std::to_string(problem.value) + " bytes at the least, and u8g2 jumps " +
             std::to_string(kU8g2MaxRecord) + " at the most: export a smaller size, or with --box t";
    case U8g2Limit::kField:
      return glyph + " has " + std::string(problem.field) + " " + std::to_string(problem.value) +
             ", and u8g2's fields hold " + range + ": export a smaller size or cell (--cell)";
    case U8g2Limit::kFontBox:
      return "the font's " + std::string(problem.field) + " is " + std::to_string(problem.value) +
             ", and u8g2's header holds " + range + ": export a smaller size or cell (--cell)";
  }
  return "";
}

CellSize U8g2BoxCell(CellSize cell, U8g2Box box) {
  if (box != U8g2Box::kTiles) return cell;
  const CellSize tiles = U8x8Tiles(cell);
  return {tiles.width * 8, tiles.height * 8};
}

namespace {

// The glyphs of every character of `font` (its CharacterIndex, `index`) as
// `box` makes them: the boxes from the cell and its baseline, the advances
// the font's (whole tiles in kTiles).
bool U8g2GlyphsOf(const Font& font, const std::vector<CharacterGlyph>& index, U8g2Box box,
                  std::vector<U8g2Glyph>& glyphs, U8g2Unwritable& problem) {
  glyphs.clear();
  problem = {};
  const CellSize cell = font.cell;
  const CellSize tiles = U8g2BoxCell(cell, U8g2Box::kTiles);
  const int tiles_width = tiles.width, tiles_height = tiles.height;
  glyphs.reserve(index.size());
  for (const CharacterGlyph& entry : index) {
    if (entry.character > kU8g2LastCode) {
      problem = Unwritable(U8g2Limit::kPastLastCode, entry.character, {}, 0, 0, 0);
      return false;
    }
    const Glyph& source = *entry.glyph;
    const InkBox ink = InkBoxOf(font, source);
    U8g2Glyph glyph;
    glyph.code = entry.character;
    glyph.advance = source.advance;
    int left = 0, top = 0;  // the box's first column and row in the cell
    switch (box) {
      case U8g2Box::kInk:
        left = ink.left;
        top = ink.top;
        glyph.width = ink.width;
        glyph.height = ink.height;
        break;
      case U8g2Box::kHeight:
        glyph.width = std::max(ink.Right(), std::clamp(font.origin + source.advance, 0, cell.width));
        glyph.height = glyph.width > 0 ? cell.height : 0;
        break;
      case U8g2Box::kMonospace:
        glyph.width = cell.width;
        glyph.height = cell.height;
        break;
      case U8g2Box::kTiles:
        glyph.width = tiles_width;
        glyph.height = tiles_height;
        glyph.advance = tiles_width;
        break;
    }
    // From the pen; a font of tiles is drawn tile by tile from the cell's edge.
    glyph.x = box == U8g2Box::kTiles ? left : left - font.origin;
    glyph.y = glyph.height == 0 ? 0 : font.ascent - top - glyph.height;
    problem = FirstOutside(U8g2Limit::kField, glyph.code,
                           {{"a width of", glyph.width, 0, kHighUnsigned},
                            {"an x offset of", glyph.x, kLowSigned, kHighSigned},
                            {"a y offset of", glyph.y, kLowSigned, kHighSigned},
                            {"an advance of", glyph.advance, kLowSigned, kHighSigned}});
    if (problem.limit != U8g2Limit::kNone) return false;
    glyph.pixels.assign(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height), 0);
    const int rows = std::min(glyph.height, cell.height - top), columns = std::min(glyph.width, cell.width - left);
    for (int row = 0; row < rows; ++row)
      for (int column = 0; column < columns; ++column)
        if (GlyphPixel(font, source, left + column, top + row))
          glyph.pixels[static_cast<size_t>(row) * static_cast<size_t>(glyph.width) + static_cast<size_t>(column)] = 1;
    glyphs.push_back(std::move(glyph));
  }
  return true;
}

}  // namespace

bool U8g2FontBytes(const Font& font, U8g2Box box, std::vector<uint8_t>& bytes, U8g2Facts& facts,
                   U8g2Unwritable& problem, U8g2RunBits runs_given) {
  facts = {};
  facts.box = box;
  const bool tiles = box == U8g2Box::kTiles;
  const CellSize box_cell = U8g2BoxCell(font.cell, box);
  facts.box_width = box_cell.width;
  facts.box_height = box_cell.height;
  facts.box_x = tiles ? 0 : -font.origin;
  facts.box_y = font.ascent - facts.box_height;
  const std::vector<CharacterGlyph> index = CharacterIndex(font);
  const InkHeights upper_a = InkHeightsOf(font, index, 'A'), lower_g = InkHeightsOf(font, index, 'g'),
                   parenthesis = InkHeightsOf(font, index, '(');
  problem = FirstOutside(U8g2Limit::kFontBox, 0,
                         {{"box width", facts.box_width, 0, kHighUnsigned},
                          {"box height", facts.box_height, 0, kHighUnsigned},
                          {"box's x offset", facts.box_x, kLowSigned, kHighSigned},
                          {"box's y offset", facts.box_y, kLowSigned, kHighSigned},
                          {"ascent of 'A'", upper_a.ascent, kLowSigned, kHighSigned},
                          {"ascent of '('", parenthesis.ascent, kLowSigned, kHighSigned}});
  if (problem.limit != U8g2Limit::kNone) return false;
  std::vector<U8g2Glyph> glyphs;
  if (!U8g2GlyphsOf(font, index, box, glyphs, problem)) return false;

  const FieldWidths fields = WidthsOf(glyphs);
  std::vector<RunPair> runs;
  std::vector<size_t> starts = {0};
  starts.reserve(glyphs.size() + 1);
  for (const U8g2Glyph& glyph : glyphs) {
    if (glyph.width > 0) AppendRuns(glyph, runs);
    starts.push_back(runs.size());
  }
  const RunWidths widths = ChooseRunWidths(glyphs, runs, starts, fields.Sum(), runs_given);
  if (!widths.fits) {
    problem = Unwritable(U8g2Limit::kRecordSize, glyphs[widths.longest_glyph].code, {}, static_cast<int>(widths.longest), 0, 0);
    return false;
  }

  bytes.assign(kU8g2HeaderBytes, 0);
  bytes[0] = static_cast<uint8_t>(glyphs.size() & 0xFF);  // u8g2 never reads it: past 255 it wraps
  bytes[kModeByte] = static_cast<uint8_t>(box);
  const int bit_widths[] = {widths.zero_bits, widths.one_bits, fields.width, fields.height,
                            fields.x,         fields.y,        fields.advance};
  for (size_t n = 0; n < std::size(bit_widths); ++n) bytes[kWidthBytes + n] = static_cast<uint8_t>(bit_widths[n]);
  bytes[kBoxBytes] = static_cast<uint8_t>(facts.box_width);
  bytes[kBoxBytes + 1] = static_cast<uint8_t>(facts.box_height);
  bytes[kBoxBytes + 2] = SignedByte(facts.box_x);
  bytes[kBoxBytes + 3] = SignedByte(facts.box_y);
  bytes[kAscentBytes] = SignedByte(upper_a.ascent);
  bytes[kAscentBytes + 1] = SignedByte(lower_g.descent);
  bytes[kAscentBytes + 2] = SignedByte(parenthesis.ascent);
  bytes[kAscentBytes + 3] = SignedByte(parenthesis.descent);

  // Codes 0..255, the lookups of 'A' and 'a' starting at the first record of
  // a code at least theirs.
  size_t n = 0;
  size_t upper_start = 0, lower_start = 0;
  bool upper_found = false, lower_found = false;
  for (; n < glyphs.size() && glyphs[n].code < 256; ++n) {
    if (!upper_found && glyphs[n].code >= 'A') upper_start = bytes.size(), upper_found = true;
    if (!lower_found && glyphs[n].code >= 'a') lower_start = bytes.size(), lower_found = true;
    WriteRecord(glyphs[n], std::span(runs).subspan(starts[n], starts[n + 1] - starts[n]), fields, widths, bytes);
  }
  if (!upper_found) upper_start = bytes.size();
  if (!lower_found) lower_start = bytes.size();
  bytes.insert(bytes.end(), {0, 0});
  PutWord(bytes, kUpperAByte, upper_start - kU8g2HeaderBytes);
  PutWord(bytes, kLowerAByte, lower_start - kU8g2HeaderBytes);
  PutWord(bytes, kUnicodeByte, bytes.size() - kU8g2HeaderBytes);

  // Codes past 255 behind their table: an entry of each block's start (the
  // first from the table's start, the others from the block before) and its
  // last code, the last entry's 0xFFFF.
  const size_t unicode = glyphs.size() - n;
  const size_t entries = std::max<size_t>(1, (unicode + kU8g2TableBlock - 1) / kU8g2TableBlock);
  const size_t table = bytes.size();
  bytes.resize(table + 4 * entries, 0);
  size_t block_before = table;
  for (size_t entry = 0; entry < entries; ++entry) {
    const size_t first = n + entry * kU8g2TableBlock, end = std::min(first + kU8g2TableBlock, glyphs.size());
    const size_t block = bytes.size();
    for (size_t k = first; k < end; ++k)
      WriteRecord(glyphs[k], std::span(runs).subspan(starts[k], starts[k + 1] - starts[k]), fields, widths, bytes);
    PutWord(bytes, table + 4 * entry, block - block_before);
    PutWord(bytes, table + 4 * entry + 2, entry + 1 == entries ? kU8g2LastCode : glyphs[end - 1].code);
    block_before = block;
  }
  bytes.insert(bytes.end(), {0, 0});

  facts.zero_bits = widths.zero_bits;
  facts.one_bits = widths.one_bits;
  facts.width_bits = fields.width;
  facts.height_bits = fields.height;
  facts.x_bits = fields.x;
  facts.y_bits = fields.y;
  facts.advance_bits = fields.advance;
  facts.glyphs = glyphs.size();
  if (!glyphs.empty()) {
    facts.first = glyphs.front().code;
    facts.last = glyphs.back().code;
  }
  facts.bytes = bytes.size();
  return true;
}

namespace {

// An octal escape: the shortest that stands for the byte; its length.
size_t OctalEscape(uint8_t byte, char* escape) {
  size_t length = 0;
  escape[length++] = '\\';
  if (byte >= 64) escape[length++] = static_cast<char>('0' + (byte >> 6));
  if (byte >= 8) escape[length++] = static_cast<char>('0' + (byte >> 3 & 7));
  escape[length++] = static_cast<char>('0' + (byte & 7));
  return length;
}

// Whether a byte stands in the string as itself: printable ASCII but the
// quote, the backslash and '?' (trigraphs), and no digit after an escape,
// which the escape would take as its own.
bool StandsAsItself(uint8_t byte, bool after_escape) {
  if (byte < 0x20 || byte > 0x7E || byte == '"' || byte == '\\' || byte == '?') return false;
  return !(after_escape && byte >= '0' && byte <= '9');
}

// "*/" would end the comment: what a source's name says is kept, its star and slash apart.
std::string CommentSafe(std::string text) {
  for (size_t at = text.find("*/"); at != std::string::npos; at = text.find("*/", at + 3)) text.insert(at + 1, " ");
  return text;
}

}  // namespace

std::string U8g2FontText(std::span<const uint8_t> bytes, std::string_view name, std::string_view comments) {
  const std::string id(name);
  std::string text = std::string(comments) +
                     "#include <stdint.h>\n"
                     "/* u8g2.h defines where fonts go; without it, flash on AVR, where u8g2 reads them. */\n"
                     "#ifndef U8G2_FONT_SECTION\n"
                     "#if defined(__AVR__)\n"
                     "#include <avr/pgmspace.h>\n"
                     "#define U8G2_FONT_SECTION(name) PROGMEM\n"
                     "#else\n"
                     "#define U8G2_FONT_SECTION(name)\n"
                     "#endif\n"
                     "#endif\n"
                     "\n"
                     "const uint8_t " + id + "[" + std::to_string(bytes.size()) + "] U8G2_FONT_SECTION(\"" + id +
                     "\") =\n";
  // The font's last byte, a 0, is the string's closing NUL.
  const std::span<const uint8_t> string = bytes.empty() ? bytes : bytes.first(bytes.size() - 1);
  text.reserve(text.size() + string.size() * 3);
  std::string piece;
  bool after_escape = false;
  for (uint8_t byte : string) {
    char token[4];
    size_t length = 1;
    if (StandsAsItself(byte, after_escape)) {
      token[0] = static_cast<char>(byte);
      after_escape = false;
    } else {
      length = OctalEscape(byte, token);
      after_escape = true;
    }
    if (piece.size() + length > kU8g2PieceCharacters) {
      text.append("  \"").append(piece).append("\"\n");
      piece.clear();
    }
    piece.append(token, length);
  }
  text.append("  \"").append(piece).append("\";\n");
  return text;
}

std::string U8g2Comment(std::string_view source, CellSize cell, const U8g2Facts& facts) {
  const U8g2BoxInfo& box = U8g2BoxRow(facts.box);
  std::string comment = "/* From " + CommentSafe(QuoteInput(source, kMaxQuotedPath)) + " (" + CellWords(cell) +
                        "): box mode " + std::string(box.name) + " (" + std::to_string(static_cast<int>(facts.box)) +
                        "), " + Plural(static_cast<int64_t>(facts.glyphs), "glyph", "glyphs");
  if (facts.glyphs > 0) comment += " " + CharacterName(facts.first) + " to " + CharacterName(facts.last);
  return comment + ", " + Plural(static_cast<int64_t>(facts.bytes), "byte", "bytes") + ". */\n";
}

namespace {

// Bits out of one record, least significant first; false past its end.
class BitReader {
 public:
  BitReader(std::span<const uint8_t> bytes, size_t start, size_t end) : bytes_(bytes), at_(start), end_(end) {}
  bool Get(int bits, uint32_t& value) {
    value = 0;
    for (int i = 0; i < bits; ++i) {
      if (at_ >= end_) return false;
      value |= static_cast<uint32_t>(bytes_[at_] >> bit_ & 1) << i;
      if (++bit_ == 8) {
        bit_ = 0;
        ++at_;
      }
    }
    return true;
  }
  bool GetSigned(int bits, int& value) {
    uint32_t raw = 0;
    if (!Get(bits, raw)) return false;
    value = static_cast<int>(raw) - (1 << (bits - 1));
    return true;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_, end_;
  int bit_ = 0;
};

U8g2ReadError ByteError(U8g2ReadProblem problem, size_t offset, int64_t value = 0, int64_t limit = 0,
                        std::string_view field = {}) {
  U8g2ReadError error;
  error.problem = problem;
  error.offset = offset;
  error.value = value;
  error.limit = limit;
  error.field = field;
  return error;
}

size_t WordAt(std::span<const uint8_t> bytes, size_t at) { return size_t{bytes[at]} << 8 | bytes[at + 1]; }

// The glyph of the record at `record`, its stream from `record + header` to
// `end`, drawn as u8g2 draws it: pairs of runs across the box, each pair
// followed by a bit for each repeat and a 0, until the rows are full.
bool DecodeRecord(std::span<const uint8_t> bytes, size_t record, size_t header, size_t end, const U8g2Facts& facts,
                  U8g2Glyph& glyph, U8g2ReadError& error) {
  BitReader in(bytes, record + header, end);
  uint32_t width = 0, height = 0;
  if (!in.Get(facts.width_bits, width) || !in.Get(facts.height_bits, height) || !in.GetSigned(facts.x_bits, glyph.x) ||
      !in.GetSigned(facts.y_bits, glyph.y) || !in.GetSigned(facts.advance_bits, glyph.advance)) {
    error = ByteError(U8g2ReadProblem::kTruncated, record, static_cast<int64_t>(end - record));
    return false;
  }
  glyph.width = static_cast<int>(width);
  glyph.height = static_cast<int>(height);
  glyph.pixels.clear();
  if (width == 0) return true;  // u8g2 draws nothing and reads no runs
  const size_t pixels = size_t{width} * height;
  glyph.pixels.assign(pixels, 0);
  for (size_t drawn = 0;;) {
    uint32_t zeros = 0, ones = 0, again = 0;
    if (!in.Get(facts.zero_bits, zeros) || !in.Get(facts.one_bits, ones)) {
      error = ByteError(U8g2ReadProblem::kTruncated, record, static_cast<int64_t>(end - record));
      return false;
    }
    do {
      if (drawn + zeros + ones > pixels) {
        error = ByteError(U8g2ReadProblem::kRunsPastBox, record, static_cast<int64_t>(drawn + zeros + ones),
                          static_cast<int64_t>(pixels));
        return false;
      }
      drawn += zeros;
      std::fill_n(glyph.pixels.begin() + static_cast<std::ptrdiff_t>(drawn), ones, uint8_t{1});
      drawn += ones;
      if (!in.Get(1, again)) {
        error = ByteError(U8g2ReadProblem::kTruncated, record, static_cast<int64_t>(end - record));
        return false;
      }
    } while (again != 0);
    if (drawn >= pixels) return true;
  }
}

// Where each record of a part starts, for the checks of the offsets that lead to them.
struct RecordPlace {
  uint32_t code;
  size_t at;
};

// The records of a part from `at` to its end mark, each checked and decoded.
// `wide`: the Unicode part, of two-byte codes past 255 and a two-byte end mark.
bool ReadPart(std::span<const uint8_t> bytes, size_t& at, bool wide, const U8g2Facts& facts,
              std::vector<U8g2Glyph>& glyphs, std::vector<RecordPlace>& places, U8g2ReadError& error) {
  const size_t header = wide ? 3 : 2;
  int64_t before = wide ? 255 : -1;
  for (;;) {
    if (at + 2 > bytes.size()) {
      error = ByteError(U8g2ReadProblem::kShort, at, static_cast<int64_t>(bytes.size()));
      return false;
    }
    const uint32_t code = wide ? static_cast<uint32_t>(WordAt(bytes, at)) : bytes[at];
    // u8g2 ends the first part at a jump of 0 and the second at a code of 0.
    if (wide ? code == 0 : bytes[at + 1] == 0) {
      at += 2;
      return true;
    }
    if (at + header > bytes.size()) {
      error = ByteError(U8g2ReadProblem::kShort, at, static_cast<int64_t>(bytes.size()));
      return false;
    }
    const size_t jump = bytes[at + header - 1];
    if (jump < header) {
      error = ByteError(U8g2ReadProblem::kShortJump, at, static_cast<int64_t>(jump), static_cast<int64_t>(header));
      return false;
    }
    if (at + jump > bytes.size()) {
      error = ByteError(U8g2ReadProblem::kJumpPastEnd, at, static_cast<int64_t>(jump), static_cast<int64_t>(bytes.size()));
      return false;
    }
    if (static_cast<int64_t>(code) <= before) {
      error = ByteError(U8g2ReadProblem::kCodeOrder, at, code, before);
      return false;
    }
    U8g2Glyph glyph;
    glyph.code = code;
    if (!DecodeRecord(bytes, at, header, at + jump, facts, glyph, error)) return false;
    glyphs.push_back(std::move(glyph));
    places.push_back({code, at});
    before = code;
    at += jump;
  }
}

// Whether the lookup of every code from `first` up, started at `start`,
// meets its record: `start` is a record or the end mark, and no record of
// such a code lies before it.
bool StartReaches(const std::vector<RecordPlace>& places, size_t end_mark, size_t start, uint32_t first) {
  const bool at_record = start == end_mark || std::any_of(places.begin(), places.end(), [&](const RecordPlace& place) {
                           return place.at == start;
                         });
  if (!at_record) return false;
  for (const RecordPlace& place : places)
    if (place.code >= first) return start <= place.at;
  return true;
}

struct TableEntry {
  size_t at;      // the entry's own place
  size_t block;   // where its block starts
  uint32_t last;  // its last code
};

// The Unicode part's lookup table from `at` to its entry of last code 0xFFFF.
bool ReadTable(std::span<const uint8_t> bytes, size_t& at, std::vector<TableEntry>& table, U8g2ReadError& error) {
  const size_t start = at;
  size_t block = start;
  for (;;) {
    if (at + 4 > bytes.size()) {
      error = ByteError(U8g2ReadProblem::kTableEnd, start, static_cast<int64_t>(bytes.size()));
      return false;
    }
    const size_t offset = WordAt(bytes, at);
    const uint32_t last = static_cast<uint32_t>(WordAt(bytes, at + 2));
    if (!table.empty() && offset == 0) {
      error = ByteError(U8g2ReadProblem::kTableBackwards, at, 0, static_cast<int64_t>(block));
      return false;
    }
    if (!table.empty() && last <= table.back().last) {
      error = ByteError(U8g2ReadProblem::kTableOrder, at, last, table.back().last);
      return false;
    }
    block += offset;
    table.push_back({at, block, last});
    at += 4;
    if (last == kU8g2LastCode) break;
  }
  if (table.front().block < at) {
    error = ByteError(U8g2ReadProblem::kTableBackwards, table.front().at, static_cast<int64_t>(table.front().block),
                      static_cast<int64_t>(at));
    return false;
  }
  return true;
}

// Every block starts at a record (or the end mark), and every glyph's
// lookup, which walks from the block of the first entry whose last code is
// at least its code, meets it.
bool TableReaches(const std::vector<TableEntry>& table, const std::vector<RecordPlace>& places, size_t end_mark,
                  U8g2ReadError& error) {
  for (const TableEntry& entry : table) {
    const bool at_record = entry.block == end_mark ||
                           std::binary_search(places.begin(), places.end(), RecordPlace{0, entry.block},
                                              [](const RecordPlace& a, const RecordPlace& b) { return a.at < b.at; });
    if (!at_record) {
      error = ByteError(U8g2ReadProblem::kTableMisses, entry.at, static_cast<int64_t>(entry.block));
      return false;
    }
  }
  size_t entry = 0;
  for (const RecordPlace& place : places) {
    while (table[entry].last < place.code) ++entry;
    if (table[entry].block > place.at) {
      error = ByteError(U8g2ReadProblem::kTableOrder, table[entry].at, place.code, table[entry].last);
      error.limit = -1;  // the glyph lies before the block its entry leads to
      return false;
    }
  }
  return true;
}

}  // namespace

bool ReadU8g2Glyphs(std::span<const uint8_t> bytes, std::vector<U8g2Glyph>& glyphs, U8g2Facts& facts,
                    U8g2ReadError& error) {
  error = {};
  glyphs.clear();
  // The header, both end marks and the one table entry of a font without codes past 255.
  constexpr size_t kLeast = kU8g2HeaderBytes + 2 + 4 + 2;
  if (bytes.size() < kLeast) {
    error = ByteError(U8g2ReadProblem::kShort, bytes.size(), static_cast<int64_t>(bytes.size()), kLeast);
    return false;
  }
  if (bytes[kModeByte] > static_cast<uint8_t>(U8g2Box::kTiles)) {
    error = ByteError(U8g2ReadProblem::kBadMode, kModeByte, bytes[kModeByte]);
    return false;
  }
  for (size_t n = 0; n < std::size(kWidthNames); ++n)
    if (bytes[kWidthBytes + n] < 1 || bytes[kWidthBytes + n] > kMaxBits) {
      error = ByteError(U8g2ReadProblem::kBadWidth, kWidthBytes + n, bytes[kWidthBytes + n], kMaxBits, kWidthNames[n]);
      return false;
    }
  facts = {};
  facts.box = static_cast<U8g2Box>(bytes[kModeByte]);
  int* const widths[] = {&facts.zero_bits, &facts.one_bits, &facts.width_bits, &facts.height_bits,
                         &facts.x_bits,    &facts.y_bits,   &facts.advance_bits};
  for (size_t n = 0; n < std::size(widths); ++n) *widths[n] = bytes[kWidthBytes + n];
  facts.box_width = bytes[kBoxBytes];
  facts.box_height = bytes[kBoxBytes + 1];
  facts.box_x = static_cast<int8_t>(bytes[kBoxBytes + 2]);
  facts.box_y = static_cast<int8_t>(bytes[kBoxBytes + 3]);
  facts.bytes = bytes.size();

  std::vector<RecordPlace> places;
  size_t at = kU8g2HeaderBytes;
  if (!ReadPart(bytes, at, false, facts, glyphs, places, error)) return false;
  const size_t first_end = at - 2;
  struct Start {
    size_t byte;
    uint32_t first;
    std::string_view field;
  };
  for (const Start& start : {Start{kUpperAByte, 'A', "offset of 'A'"}, Start{kLowerAByte, 'a', "offset of 'a'"}}) {
    const size_t offset = kU8g2HeaderBytes + WordAt(bytes, start.byte);
    if (!StartReaches(places, first_end, offset, start.first)) {
      error = ByteError(U8g2ReadProblem::kWrongStart, start.byte, static_cast<int64_t>(offset), 0, start.field);
      return false;
    }
  }
  const size_t unicode = kU8g2HeaderBytes + WordAt(bytes, kUnicodeByte);
  if (unicode != at) {
    error = ByteError(U8g2ReadProblem::kWrongStart, kUnicodeByte, static_cast<int64_t>(unicode),
                      static_cast<int64_t>(at), "offset of the Unicode part");
    return false;
  }
  std::vector<TableEntry> table;
  if (!ReadTable(bytes, at, table, error)) return false;
  std::vector<RecordPlace> wide_places;
  const size_t first_record = at;
  if (table.front().block != first_record) {
    error = ByteError(U8g2ReadProblem::kTableMisses, table.front().at, static_cast<int64_t>(table.front().block));
    return false;
  }
  if (!ReadPart(bytes, at, true, facts, glyphs, wide_places, error)) return false;
  if (!TableReaches(table, wide_places, at - 2, error)) return false;
  if (at != bytes.size()) {
    error = ByteError(U8g2ReadProblem::kTrailing, at, static_cast<int64_t>(bytes.size() - at));
    return false;
  }
  facts.glyphs = glyphs.size();
  if (!glyphs.empty()) {
    facts.first = glyphs.front().code;
    facts.last = glyphs.back().code;
  }
  return true;
}

bool FontOfU8g2Glyphs(const std::vector<U8g2Glyph>& glyphs, const U8g2Facts& facts, Font& font,
                      U8g2ReadError& error) {
  // Columns from the pen on, rows above the baseline: the cell's edges. The
  // columns are the font's box, as export writes the cell, even where the
  // pen lies outside it (a BDF whose FONTBOUNDINGBOX starts right of it).
  int left = facts.box_x, right = facts.box_x + facts.box_width;
  int top = std::max(0, facts.box_y + facts.box_height), bottom = std::min(0, facts.box_y);
  for (const U8g2Glyph& glyph : glyphs) {
    if (glyph.pixels.empty()) continue;
    left = std::min(left, glyph.x);
    right = std::max(right, glyph.x + glyph.width);
    bottom = std::min(bottom, glyph.y);
    top = std::max(top, glyph.y + glyph.height);
  }
  right = std::max(right, left + 1);  // a cell has a pixel at the least
  top = std::max(top, bottom + 1);
  if (right - left > kMaxCellPixels || top - bottom > kMaxCellPixels) {
    error = ByteError(U8g2ReadProblem::kCellTooLarge, 0, std::max(right - left, top - bottom), kMaxCellPixels);
    return false;
  }
  Font read;
  read.cell = {right - left, top - bottom};
  read.ascent = top;
  read.origin = -left;
  read.own_advances = true;
  read.glyphs.reserve(glyphs.size());
  for (const U8g2Glyph& glyph : glyphs) {
    Glyph out = EmptyGlyph(read.cell, glyph.code);
    out.characters = {glyph.code};
    out.advance = glyph.advance;
    const int column = glyph.x - left, row = top - glyph.y - glyph.height;
    for (size_t at = 0; at < glyph.pixels.size(); ++at)
      if (glyph.pixels[at] != 0)
        SetGlyphPixel(read, out, column + static_cast<int>(at % static_cast<size_t>(glyph.width)),
                      row + static_cast<int>(at / static_cast<size_t>(glyph.width)), true);
    read.glyphs.push_back(std::move(out));
  }
  font = std::move(read);
  return true;
}

bool ReadU8g2Font(std::span<const uint8_t> bytes, Font& font, U8g2Facts& facts, U8g2ReadError& error) {
  std::vector<U8g2Glyph> glyphs;
  return ReadU8g2Glyphs(bytes, glyphs, facts, error) && FontOfU8g2Glyphs(glyphs, facts, font, error);
}

namespace {

constexpr std::string_view kDeclarationShape =
    "const uint8_t NAME[SIZE] U8G2_FONT_SECTION(\"NAME\") = \"...\";";

// The line and column of byte `at` of a text, each counted from 1.
void PlaceInText(std::string_view text, size_t at, U8g2ReadError& error) {
  error.line = 1;
  size_t line_start = 0;
  for (size_t n = 0; n < at && n < text.size(); ++n)
    if (text[n] == '\n') {
      ++error.line;
      line_start = n + 1;
    }
  error.column = static_cast<int>(at - line_start) + 1;
}

// A cursor over a C file of u8g2 fonts: tokens between white space, comments
// and preprocessor lines.
class FontFileReader {
 public:
  explicit FontFileReader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return at_ == text_.size(); }
  size_t Offset() const { return at_; }

  // False on a comment that never ends.
  bool SkipSpace(U8g2ReadError& error) {
    while (!AtEnd()) {
      const char c = text_[at_];
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
        ++at_;
      } else if (Next("/*")) {
        const size_t end = text_.find("*/", at_ + 2);
        if (end == std::string_view::npos) {
          error = Fail(U8g2ReadProblem::kSyntax, "the end of the comment");
          return false;
        }
        at_ = end + 2;
      } else if (Next("//") || c == '#') {
        // To the line's end, past lines continued by a backslash.
        while (!AtEnd() && text_[at_] != '\n') at_ += Next("\\\n") ? 2 : 1;
      } else {
        return true;
      }
    }
    return true;
  }

  // The identifier that starts here, without taking it.
  std::string_view PeekIdentifier() const {
    size_t end = at_;
    while (end < text_.size() && (IsWordByte(text_[end]) && (end > at_ || !IsDigit(text_[end])))) ++end;
    return text_.substr(at_, end - at_);
  }

  bool TakeWord(std::string_view word, U8g2ReadError& error) {
    if (!SkipSpace(error)) return false;
    if (PeekIdentifier() != word) {
      error = Fail(U8g2ReadProblem::kSyntax, std::string(word));
      return false;
    }
    at_ += word.size();
    return true;
  }

  bool TakeIdentifier(std::string& name, U8g2ReadError& error) {
    if (!SkipSpace(error)) return false;
    name = PeekIdentifier();
    if (name.empty()) {
      error = Fail(U8g2ReadProblem::kSyntax, "the font's name");
      return false;
    }
    at_ += name.size();
    return true;
  }

  bool TakeMark(char mark, U8g2ReadError& error) {
    if (!SkipSpace(error)) return false;
    if (AtEnd() || text_[at_] != mark) {
      error = Fail(U8g2ReadProblem::kSyntax, "'" + std::string(1, mark) + "'");
      return false;
    }
    ++at_;
    return true;
  }

  bool TakeSize(size_t& size, size_t& where, U8g2ReadError& error) {
    if (!SkipSpace(error)) return false;
    where = at_;
    size_t end = at_;
    while (end < text_.size() && IsDigit(text_[end]) && end - at_ < 10) ++end;
    if (end == at_ || (end < text_.size() && IsWordByte(text_[end]))) {
      error = Fail(U8g2ReadProblem::kSyntax, "the array's size in decimal");
      return false;
    }
    size = 0;
    for (; at_ < end; ++at_) size = size * 10 + static_cast<size_t>(text_[at_] - '0');
    return true;
  }

  bool NextIsString(U8g2ReadError& error) { return SkipSpace(error) && Next("\""); }

  // A string literal's bytes, appended; an escape of more than a byte, a
  // control character or a byte past ASCII is no font's.
  bool TakeString(std::vector<uint8_t>& bytes, std::vector<size_t>& places, U8g2ReadError& error) {
    if (!SkipSpace(error)) return false;
    if (!Next("\"")) {
      error = Fail(U8g2ReadProblem::kSyntax, "a string");
      return false;
    }
    ++at_;
    for (;;) {
      // A text that ends inside a string (or its last escape) ends before its closing quote.
      if (AtEnd() || (text_[at_] == '\\' && at_ + 1 == text_.size())) {
        at_ = text_.size();
        error = Fail(U8g2ReadProblem::kSyntax, "'\"'");
        return false;
      }
      if (text_[at_] == '\n') {
        error = Fail(U8g2ReadProblem::kBadString, "");
        return false;
      }
      const char c = text_[at_];
      if (c == '"') break;
      if (c != '\\') {
        if (c < 0x20 || c > 0x7E) {
          error = Fail(U8g2ReadProblem::kBadString, "");
          return false;
        }
        bytes.push_back(static_cast<uint8_t>(c));
        places.push_back(at_);
        ++at_;
        continue;
      }
      const size_t escape = at_;
      unsigned value = 0;
      if (!TakeEscape(value)) {
        at_ = escape;
        error = Fail(U8g2ReadProblem::kBadString, "");
        return false;
      }
      bytes.push_back(static_cast<uint8_t>(value));
      places.push_back(escape);
    }
    ++at_;
    return true;
  }

  U8g2ReadError Fail(U8g2ReadProblem problem, std::string expected) const { return FailAt(at_, problem, std::move(expected)); }

  U8g2ReadError FailAt(size_t at, U8g2ReadProblem problem, std::string expected) const {
    U8g2ReadError error;
    error.problem = problem;
    PlaceInText(text_, at, error);
    error.expected = std::move(expected);
    error.found = at == text_.size() ? "the end of the text" : Quoted(text_.substr(at, 12));
    return error;
  }

 private:
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  static bool IsWordByte(char c) {
    return IsDigit(c) || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  }
  bool Next(std::string_view literal) const { return text_.substr(at_).starts_with(literal); }

  // The escape at the backslash here, taken whole; false for one that stands
  // for no byte.
  bool TakeEscape(unsigned& value) {
    ++at_;
    if (AtEnd()) return false;
    const char c = text_[at_];
    if (c >= '0' && c <= '7') {
      for (int digits = 0; digits < 3 && !AtEnd() && text_[at_] >= '0' && text_[at_] <= '7'; ++digits, ++at_)
        value = value * 8 + static_cast<unsigned>(text_[at_] - '0');
      return value <= 0xFF;
    }
    if (c == 'x') {
      ++at_;
      const size_t start = at_;
      for (; !AtEnd() && HexDigitValue(text_[at_]) >= 0 && value <= 0xFF; ++at_)
        value = value * 16 + static_cast<unsigned>(HexDigitValue(text_[at_]));
      return at_ > start && value <= 0xFF;
    }
    constexpr std::string_view kSimple = "n\nt\tr\ra\ab\bf\fv\v\\\\\"\"''??";
    for (size_t n = 0; n < kSimple.size(); n += 2)
      if (kSimple[n] == c) {
        value = static_cast<unsigned char>(kSimple[n + 1]);
        ++at_;
        return true;
      }
    return false;
  }

  std::string_view text_;
  size_t at_ = 0;
};

// One declaration, from its "const" to its ';'.
bool ReadDeclaration(FontFileReader& in, U8g2Array& array, U8g2ReadError& error) {
  size_t size = 0, size_at = 0;
  if (!in.TakeWord("const", error) || !in.TakeWord("uint8_t", error) || !in.TakeIdentifier(array.name, error) ||
      !in.TakeMark('[', error) || !in.TakeSize(size, size_at, error) || !in.TakeMark(']', error))
    return false;
  if (!in.SkipSpace(error)) return false;
  // u8g2's own fonts take U8X8_FONT_SECTION in some of its files.
  const std::string_view section = in.PeekIdentifier() == "U8X8_FONT_SECTION" ? "U8X8_FONT_SECTION" : "U8G2_FONT_SECTION";
  std::vector<uint8_t> section_name;
  std::vector<size_t> section_places;
  if (!in.TakeWord(section, error) || !in.TakeMark('(', error) || !in.TakeString(section_name, section_places, error) ||
      !in.TakeMark(')', error) || !in.TakeMark('=', error))
    return false;
  array.bytes.clear();
  array.places.clear();
  do {
    if (!in.TakeString(array.bytes, array.places, error)) return false;
  } while (in.NextIsString(error));
  const size_t closing = in.Offset() - 1;
  if (error.problem != U8g2ReadProblem::kNone || !in.TakeMark(';', error)) return false;
  if (size != array.bytes.size() + 1) {
    error = in.FailAt(size_at, U8g2ReadProblem::kSizeMismatch, "");
    error.value = static_cast<int64_t>(size);
    error.limit = static_cast<int64_t>(array.bytes.size() + 1);
    return false;
  }
  array.bytes.push_back(0);  // the closing NUL, the font's last byte
  array.places.push_back(closing);
  return true;
}

std::string NameList(const std::vector<std::string>& names) {
  constexpr size_t kShown = 8;
  std::string list;
  for (size_t n = 0; n < names.size() && n < kShown; ++n) list += (n == 0 ? "" : ", ") + Quoted(names[n]);
  if (names.size() > kShown) list += ", …";
  return list;
}

}  // namespace

bool ReadU8g2Arrays(std::string_view text, std::vector<U8g2Array>& arrays, U8g2ReadError& error) {
  error = {};
  arrays.clear();
  FontFileReader in(text);
  for (;;) {
    if (!in.SkipSpace(error)) return false;
    if (in.AtEnd()) break;
    U8g2Array array;
    if (!ReadDeclaration(in, array, error)) return false;
    arrays.push_back(std::move(array));
  }
  if (arrays.empty()) {
    error.problem = U8g2ReadProblem::kNoFont;
    return false;
  }
  return true;
}

bool ReadU8g2Array(std::string_view text, std::string_view wanted, U8g2Array& array, U8g2ReadError& error) {
  std::vector<U8g2Array> arrays;
  if (!ReadU8g2Arrays(text, arrays, error)) return false;
  if (wanted.empty() && arrays.size() == 1) {
    array = std::move(arrays.front());
    return true;
  }
  for (U8g2Array& found : arrays)
    if (!wanted.empty() && found.name == wanted) {
      array = std::move(found);
      return true;
    }
  error.problem = wanted.empty() ? U8g2ReadProblem::kSeveralFonts : U8g2ReadProblem::kNoSuchFont;
  error.font = wanted;
  for (const U8g2Array& found : arrays) error.names.push_back(found.name);
  return false;
}

void LocateInText(std::string_view text, const U8g2Array& array, U8g2ReadError& error) {
  if (error.offset < array.places.size()) PlaceInText(text, array.places[error.offset], error);
}

bool DeclaresU8g2Font(std::string_view text) {
  return text.find("U8G2_FONT_SECTION(\"") != std::string_view::npos ||
         text.find("U8X8_FONT_SECTION(\"") != std::string_view::npos;
}

std::string DescribeU8g2ReadError(const U8g2ReadError& error) {
  const std::string place =
      error.line > 0 ? std::to_string(error.line) + ":" + std::to_string(error.column) + ": " : std::string();
  const std::string byte = place + "byte " + std::to_string(error.offset) +
                           (error.font.empty() ? "" : " of u8g2 font " + Quoted(error.font)) + ": ";
  const std::string value = std::to_string(error.value), limit = std::to_string(error.limit);
  switch (error.problem) {
    case U8g2ReadProblem::kNone: return "";
    case U8g2ReadProblem::kSyntax:
      return place + "expected " + error.expected + ", found " + error.found + " (a u8g2 font is declared as " +
             std::string(kDeclarationShape) + ")";
    case U8g2ReadProblem::kBadString:
      return place + "a u8g2 font's string holds printable ASCII and escapes of single bytes, on one line; found " +
             error.found;
    case U8g2ReadProblem::kSizeMismatch:
      return place + "the array is declared of " + value + " bytes, but its string and closing NUL make " + limit;
    case U8g2ReadProblem::kNoFont:
      return "it declares no u8g2 font (" + std::string(kDeclarationShape) + ")";
    case U8g2ReadProblem::kSeveralFonts:
      return "it declares " + std::to_string(error.names.size()) + " u8g2 fonts (" + NameList(error.names) +
             "): choose one by its name";
    case U8g2ReadProblem::kNoSuchFont:
      return "it declares no u8g2 font " + Quoted(error.font) + ", only " + NameList(error.names);
    case U8g2ReadProblem::kShort:
      if (error.limit > 0)
        return byte + "the font of " + value + " bytes is shorter than a font's header and end marks (" + limit +
               " bytes)";
      return byte + "the font of " + value + " bytes ends inside its glyphs, before their end mark";
    case U8g2ReadProblem::kBadMode: return byte + "box mode " + value + ": u8g2's are 0 to 3";
    case U8g2ReadProblem::kBadWidth:
      return byte + "the " + std::string(error.field) + " are " + value + ": u8g2 reads fields of 1 to 8 bits";
    case U8g2ReadProblem::kJumpPastEnd:
      return byte + "the glyph's record jumps " + value + " bytes, past the font's end at byte " + limit;
    case U8g2ReadProblem::kShortJump:
      return byte + "the glyph's record jumps " + value + " bytes, inside its own code and jump of " + limit;
    case U8g2ReadProblem::kTruncated:
      return byte + "the glyph's bit stream runs past the end of its record of " + value + " bytes";
    case U8g2ReadProblem::kRunsPastBox:
      return byte + "the glyph's runs draw " + value + " pixels into its box of " + limit;
    case U8g2ReadProblem::kCodeOrder:
      if (error.limit == 255 && error.value <= 255)
        return byte + "code " + value + " stands in the Unicode part, which holds codes past 255";
      return byte + "code " + value + " follows code " + limit + ": u8g2's lookups need rising codes";
    case U8g2ReadProblem::kWrongStart:
      if (error.limit != 0)
        return byte + "the " + std::string(error.field) + " leads to byte " + value + ", not to the part's start at byte " +
               limit;
      return byte + "the " + std::string(error.field) + " leads to byte " + value +
             ", from which u8g2's lookups miss glyphs";
    case U8g2ReadProblem::kTableBackwards:
      return byte + "the Unicode table's entry points backwards, to byte " + value;
    case U8g2ReadProblem::kTableMisses:
      return byte + "the Unicode table's entry leads to byte " + value + ", where no glyph's record starts";
    case U8g2ReadProblem::kTableOrder:
      if (error.limit < 0)
        return byte + "the Unicode table's entry for " + CharacterName(static_cast<uint32_t>(error.value)) +
               " leads past its record";
      return byte + "the Unicode table's last code " + value + " does not rise above " + limit;
    case U8g2ReadProblem::kTableEnd:
      return byte + "the Unicode table runs to the font's end without its last entry, of code 0xFFFF";
    case U8g2ReadProblem::kTrailing: return byte + value + " bytes follow the font's end";
    case U8g2ReadProblem::kCellTooLarge:
      return "the glyphs' boxes span " + value + " pixels, and a font's cell holds " + limit + " at the most";
  }
  return "";
}

bool ReadU8g2Source(std::string_view text, std::string_view wanted, Font& font, U8g2Facts& facts,
                    std::string& name, std::string& problem) {
  U8g2Array array;
  U8g2ReadError error;
  bool read = ReadU8g2Array(text, wanted, array, error);
  if (read) {
    read = ReadU8g2Font(array.bytes, font, facts, error);
    if (!read) {
      error.font = array.name;
      LocateInText(text, array, error);
    }
  }
  if (!read) {
    problem = (error.line > 0 ? ":" : ": ") + DescribeU8g2ReadError(error);
    return false;
  }
  name = array.name;
  return true;
}

std::string U8g2SourceWords(std::string_view name, const U8g2Facts& facts) {
  std::string words = "u8g2 font " + Quoted(name) + ": " + Plural(static_cast<int64_t>(facts.glyphs), "glyph", "glyphs");
  if (facts.glyphs > 0) words += ", " + CharacterName(facts.first) + " to " + CharacterName(facts.last);
  return words + ", box mode " + std::string(U8g2BoxRow(facts.box).name) + " (" +
         std::to_string(static_cast<int>(facts.box)) + "), " + Plural(static_cast<int64_t>(facts.bytes), "byte", "bytes");
}
