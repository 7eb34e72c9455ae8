/*
 * Draws a glyph sheet as an RGB picture and turns such pictures back into a sheet. Reading works
 * as a stream: StartSheetImage settles the kind and factor from the size, AddSheetImageRow gathers
 * one row of glyphs in a band and decodes it when its last image row arrives, and a Finish
 * function hands over the result. All state between those calls sits in SheetImageRows. For the
 * luma reading, `by_luma` has to be set after StartSheetImage and before the first row.
 * ReadSheetImage drives the exact reading over a picture held in memory.
 */
#include "convert/fonts/sheet_image.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "convert/glyphs/glyph_layout.h"
#include "editor/sheet_render.h"

RgbImage RenderSheetImage(const GlyphSheet& sheet, int scale) {
  const size_t canvas_line = static_cast<size_t>(kCanvasWidth) * 3;
  std::vector<uint8_t> canvas = RenderCanvasImage(sheet, -1, -1);
  // At scale 1 the canvas buffer already is the picture, so it is moved out without a copy.
  if (scale == 1) return {kCanvasWidth, kCanvasHeight, std::move(canvas)};

  RgbImage image{kCanvasWidth * scale, kCanvasHeight * scale, {}};
  const size_t line = static_cast<size_t>(image.width) * 3;
  image.pixels.resize(line * image.height);
  for (int y = 0; y < kCanvasHeight; ++y) {
    // Widen one canvas line, then repeat it `scale` times.
    const uint8_t* from = &canvas[canvas_line * y];
    // The product begins with the size_t `line`, so the whole offset is computed in that type and
    // not in int.
    uint8_t* first = &image.pixels[line * y * scale];
    // At scale 3, canvas pixel 2 fills image columns 6 to 8.
    for (int x = 0; x < kCanvasWidth; ++x)
      for (int i = 0; i < scale; ++i) std::memcpy(first + 3 * (x * scale + i), from + 3 * x, 3);
    for (int i = 1; i < scale; ++i) std::memcpy(first + line * i, first, line);
  }
  return image;
}

RgbImage RenderPlainSheet(const GlyphSheet& sheet, int scale) {
  RgbImage image{kPlainSheetWidth * scale, kPlainSheetHeight * scale, {}};
  // White everywhere first, so the loops below only have to paint the pixels that are on.
  image.pixels.assign(static_cast<size_t>(image.width) * image.height * 3, 0xFF);
  for (int glyph = 0; glyph < kGlyphCount; ++glyph)
    for (int y = 0; y < kGlyphPixels; ++y)
      for (int x = 0; x < kGlyphPixels; ++x) {
        if (!GlyphPixel(sheet, glyph, x, y)) continue;
        // Glyph 17 stands in column 1, row 1 of the sheet: at scale 2 its pixel (3, 2) starts at
        // left (8 + 3) * 2 = 22 and top (8 + 2) * 2 = 20.
        const int left = ((glyph % kSheetColumns) * kGlyphPixels + x) * scale;
        const int top = ((glyph / kSheetColumns) * kGlyphPixels + y) * scale;
        for (int row = top; row < top + scale; ++row)
          std::memset(&image.pixels[(static_cast<size_t>(row) * image.width + left) * 3], 0,
                      3 * static_cast<size_t>(scale));
      }
  return image;
}

namespace {

// Packs red into the lowest byte: R 0x12, G 0x34, B 0x56 give 0x563412, the order in which the
// sheet's colour constants are compared. The position is not checked; callers keep it inside the
// image.
uint32_t ColourAt(const RgbImage& image, int x, int y) {
  const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 3];
  return p[0] | p[1] << 8 | p[2] << 16;
}

// Luma (ITU-R BT.601 weights), 0..255.
int Luma(uint32_t colour) {
  const uint32_t r = colour & 0xFF, g = colour >> 8 & 0xFF, b = colour >> 16 & 0xFF;
  // The weights add up to 1000, so white comes out as exactly 255.
  return static_cast<int>((299 * r + 587 * g + 114 * b) / 1000);
}

// The mean luma of the middle half of a square, where a blur reaches least.
uint8_t MiddleLuma(const RgbImage& image, int left, int top, int side) {
  // A side of 8 leaves out 2 pixels at each edge and averages 4 x 4. Sides below 4 have no inset,
  // so the middle is at least one pixel and the division below has a divisor.
  const int inset = side / 4, middle = side - 2 * inset;
  long sum = 0;
  for (int y = top + inset; y < top + inset + middle; ++y)
    for (int x = left + inset; x < left + inset + middle; ++x) sum += Luma(ColourAt(image, x, y));
  return static_cast<uint8_t>(sum / (static_cast<long>(middle) * middle));
}

// Otsu's threshold of the lumas: the one that best splits them in two classes.
// Lumas too alike to be two classes are split halfway between the kind's own
// on and off colours.
int OtsuThreshold(const std::vector<uint8_t>& lumas, int on_luma, int off_luma) {
  // `lumas` must not be empty, as its extremes are dereferenced next.
  const int halfway = (on_luma + off_luma + 1) / 2;
  const auto [low, high] = std::minmax_element(lumas.begin(), lumas.end());
  // With on and off lumas of 0 and 255, a spread below 63 counts as one class. A blank sheet of
  // lumas 250 to 255 is then split at 128 and reads as all off, where Otsu's method would turn its
  // noise into pixels.
  if (*high - *low < (off_luma - on_luma) / 4) return halfway;
  double histogram[256] = {};
  for (uint8_t luma : lumas) ++histogram[luma];
  const double total = static_cast<double>(lumas.size());
  double sum_all = 0;
  for (int i = 0; i < 256; ++i) sum_all += i * histogram[i];
  double below = 0, sum_below = 0, best = -1;
  int threshold = halfway;
  // The classes are 0..t-1 and t..255, which matches the `< threshold` test in
  // FinishSheetImageByLuma.
  for (int t = 1; t < 256; ++t) {  // t: the first luma that is off
    below += histogram[t - 1];
    sum_below += (t - 1) * histogram[t - 1];
    const double above = total - below;
    // An empty class has no mean; going on would divide by zero.
    if (below == 0 || above == 0) continue;
    const double gap = (sum_all - sum_below) / above - sum_below / below;
    // The variance between the classes, with counts as weights instead of fractions. That scales
    // every score by the same constant, so the maximum stays at the same t.
    const double between = below * above * gap * gap;
    // Strictly greater, so the lowest of equal thresholds wins: with lumas of only 10 and 240,
    // every t from 11 to 240 scores alike and 11 is kept.
    if (between > best) {
      best = between;
      threshold = t;
    }
  }
  return threshold;
}

// Luma below half of white.
bool IsDark(uint32_t colour) {
  const uint32_t r = colour & 0xFF, g = colour >> 8 & 0xFF, b = colour >> 16 & 0xFF;
  // 127500 is half of 255 * 1000. Comparing before any division avoids rounding: grey 127 gives
  // 127000 and is dark, grey 128 gives 128000 and is not.
  return 299 * r + 587 * g + 114 * b < 127500;
}

bool IsSheetColour(uint32_t colour) {
  return colour == kPixelOnColour || colour == kPixelOffColour || colour == kHighlightColour;
}

// The font pixel whose square starts at (left, top), `side` image pixels wide:
// 1 on, 0 off, -1 a square that is not wholly one colour the kind allows.
int ReadSquare(const RgbImage& image, SheetImageKind kind, int left, int top, int side,
               SheetImageFacts& facts) {
  const bool render = kind == SheetImageKind::kRender;
  const uint32_t first = ColourAt(image, left, top);
  // In a render picture only the on colour means on; a highlighted background counts as off.
  const bool on = render ? first == kPixelOnColour : IsDark(first);
  for (int y = top; y < top + side; ++y)
    for (int x = left; x < left + side; ++x) {
      const uint32_t colour = ColourAt(image, x, y);
      // Equality with the first pixel is not enough for a render picture: a square evenly filled
      // with a foreign colour must fail too, and does so at its first pixel.
      const bool fits = render ? colour == first && IsSheetColour(colour) : IsDark(colour) == on;
      if (!fits) {
        // These positions are relative to the image passed in, here the band; ReadGlyphRow moves
        // the row to its place in the whole picture.
        facts.image_x = x;
        facts.image_y = y;
        facts.colour = colour;
        return -1;
      }
    }
  return on ? 1 : 0;
}

}  // namespace

SheetImageSize ClassifySheetImage(int width, int height) {
  // The factor comes from the width and the height must then agree: 256 x 128 is a plain sheet at
  // factor 2, 256 x 64 is nothing known. Without the test for a positive width, 0 x 0 would pass
  // as factor 0.
  if (width > 0 && width % kCanvasWidth == 0 && height == width / kCanvasWidth * kCanvasHeight &&
      width / kCanvasWidth <= kMaxRenderScale)
    return {SheetImageKind::kRender, width / kCanvasWidth};
  if (width > 0 && width % kPlainSheetWidth == 0 &&
      height == width / kPlainSheetWidth * kPlainSheetHeight &&
      width / kPlainSheetWidth <= kMaxPlainScaleRead)
    return {SheetImageKind::kPlain, width / kPlainSheetWidth};
  return {};
}

namespace {

// The image rows of a row of glyphs: from `top`, `count` of them.
void GlyphRowBand(const SheetImageSize& size, int glyph_row, int& top, int& count) {
  const int k = size.factor;
  const bool render = size.kind == SheetImageKind::kRender;
  // Plain rows of glyphs touch, while the canvas sets its own tops. Plain at factor 2, glyph row 3
  // starts at image row 48 and has 16 rows.
  top = render ? GlyphTop(glyph_row) * k : glyph_row * kGlyphPixels * k;
  count = kGlyphPixels * (render ? kPixelBoxSize * k : k);
}

// Reads the glyphs of the row gathered in the band; false at a wrong square.
bool ReadGlyphRow(SheetImageRows& rows) {
  const int k = rows.facts.size.factor;
  const bool render = rows.facts.size.kind == SheetImageKind::kRender;
  // One font pixel is a box of kPixelBoxSize canvas pixels in a render picture and a single pixel
  // in a plain one, each enlarged k times.
  const int side = render ? kPixelBoxSize * k : k;
  int band_top = 0, band_rows = 0;
  GlyphRowBand(rows.facts.size, rows.glyph_row, band_top, band_rows);
  for (int column = 0; column < kSheetColumns; ++column) {
    const int glyph = rows.glyph_row * kSheetColumns + column;
    const int left = render ? GlyphLeft(column) * k : column * kGlyphPixels * k;
    for (int y = 0; y < kGlyphPixels; ++y)
      for (int x = 0; x < kGlyphPixels; ++x) {
        if (rows.by_luma) {
          // Only the brightness is kept, since the threshold may depend on squares not yet seen.
          // The order of pushing (glyph, then row, then column) is what FinishSheetImageByLuma
          // relies on.
          rows.lumas.push_back(MiddleLuma(rows.band, left + x * side, y * side, side));
          continue;
        }
        const int pixel = ReadSquare(rows.band, rows.facts.size.kind, left + x * side, y * side, side, rows.facts);
        if (pixel < 0) {
          // From a row of the band to a row of the whole image.
          rows.facts.image_y += band_top;
          rows.facts.glyph = glyph;
          rows.facts.x = x;
          rows.facts.y = y;
          return false;
        }
        SetGlyphPixel(rows.read, glyph, x, y, pixel == 1);
      }
  }
  return true;
}

}  // namespace

SheetImageRows StartSheetImage(int width, int height) {
  SheetImageRows rows;
  rows.facts.size = ClassifySheetImage(width, height);
  rows.width = width;
  // An unknown size returns before any band is allocated.
  if (rows.facts.size.kind == SheetImageKind::kUnknown) return rows;
  int top = 0, count = 0;
  GlyphRowBand(rows.facts.size, 0, top, count);
  // Each row of glyphs has the same number of image rows, so this one buffer serves them all. For
  // a plain sheet at factor 64 it holds 8192 x 512 pixels, an eighth of the picture.
  rows.band = {width, count, std::vector<uint8_t>(static_cast<size_t>(width) * count * 3)};
  return rows;
}

bool AddSheetImageRow(SheetImageRows& rows, const uint8_t* rgb) {
  // Once refused, a picture stays refused, whatever rows follow.
  if (rows.facts.size.kind == SheetImageKind::kUnknown || rows.mixed) return false;
  if (rows.glyph_row == kSheetRows) return true;
  // Counts the rows between glyphs as well, so the caller must pass each image row in order and
  // skip none.
  const int y = rows.next_row++;
  int top = 0, count = 0;
  GlyphRowBand(rows.facts.size, rows.glyph_row, top, count);
  if (y < top) return true;  // a row between rows of glyphs
  const size_t line = static_cast<size_t>(rows.width) * 3;
  std::memcpy(&rows.band.pixels[line * static_cast<size_t>(y - top)], rgb, line);
  // The band is decoded only when its last row is in: for a plain sheet at factor 2, image row 15
  // completes the first one.
  if (y < top + count - 1) return true;
  if (!ReadGlyphRow(rows)) {
    rows.mixed = true;
    return false;
  }
  ++rows.glyph_row;
  return true;
}

SheetImageError FinishSheetImage(const SheetImageRows& rows, GlyphSheet& sheet, SheetImageFacts& facts) {
  facts = rows.facts;
  // Tested before the row count, because a mixed square also leaves rows of glyphs missing and
  // would be reported as a wrong size.
  if (rows.mixed) return SheetImageError::kMixedSquare;
  if (rows.facts.size.kind == SheetImageKind::kUnknown || rows.glyph_row < kSheetRows)
    return SheetImageError::kWrongSize;
  sheet = rows.read;
  return SheetImageError::kNone;
}

SheetImageError FinishSheetImageByLuma(const SheetImageRows& rows, int threshold, GlyphSheet& sheet,
                                       SheetImageFacts& facts) {
  facts = rows.facts;
  // Complete rows of glyphs gathered with `by_luma` guarantee one luma for each font pixel, which
  // the unchecked indexing below needs.
  if (rows.facts.size.kind == SheetImageKind::kUnknown || rows.glyph_row < kSheetRows || !rows.by_luma)
    return SheetImageError::kWrongSize;
  if (threshold == kAutoThreshold) {
    const bool render = rows.facts.size.kind == SheetImageKind::kRender;
    // A plain sheet's background is white, hence 255.
    threshold = OtsuThreshold(rows.lumas, Luma(kPixelOnColour), render ? Luma(kPixelOffColour) : 255);
  }
  GlyphSheet read;
  // Walks the lumas in the order ReadGlyphRow stored them. A threshold of 0 turns no pixel on, 255
  // all but those of luma 255.
  size_t i = 0;
  for (int glyph = 0; glyph < kGlyphCount; ++glyph)
    for (int y = 0; y < kGlyphPixels; ++y)
      for (int x = 0; x < kGlyphPixels; ++x) SetGlyphPixel(read, glyph, x, y, rows.lumas[i++] < threshold);
  sheet = read;
  return SheetImageError::kNone;
}

SheetImageError ReadSheetImage(const RgbImage& image, GlyphSheet& sheet, SheetImageFacts& facts) {
  SheetImageRows rows = StartSheetImage(image.width, image.height);
  // Checked before any row pointer is formed, so a short buffer is never read past its end.
  if (image.pixels.size() != static_cast<size_t>(image.width) * image.height * 3) {
    facts = rows.facts;
    return SheetImageError::kWrongSize;
  }
  const size_t line = static_cast<size_t>(image.width) * 3;
  // Stops at the first refused row; FinishSheetImage works out the reason from the state left in
  // `rows`.
  for (int y = 0; y < image.height && AddSheetImageRow(rows, &image.pixels[line * static_cast<size_t>(y)]); ++y) {
  }
  return FinishSheetImage(rows, sheet, facts);
}

std::string AcceptedSheetSizes() {
  return "the sizes taken are " + std::to_string(kCanvasWidth) + " x " + std::to_string(kCanvasHeight) +
         " times 1 to " + std::to_string(kMaxRenderScale) + " (what render writes) and " +
         std::to_string(kPlainSheetWidth) + " x " + std::to_string(kPlainSheetHeight) + " times 1 to " +
         std::to_string(kMaxPlainScaleRead) + " (a plain sheet of 16 x 8 cells of 8 x 8)";
}

std::string DescribeSheetImageError(SheetImageError error, int width, int height,
                                    const SheetImageFacts& facts) {
  switch (error) {
    case SheetImageError::kNone: return "no error";
    case SheetImageError::kWrongSize:
      return "the decoded image is " + std::to_string(width) + " x " + std::to_string(height) +
             " pixels: " + AcceptedSheetSizes();
    // Only this case needs the facts about a square, so its message is built after the switch.
    case SheetImageError::kMixedSquare: break;
  }
  char colour[8];
  // Red is the lowest byte and is printed first, so 0x563412 reads #123456. Six digits and the
  // terminator fit the buffer.
  std::snprintf(colour, sizeof colour, "%02X%02X%02X", facts.colour & 0xFF, facts.colour >> 8 & 0xFF,
                facts.colour >> 16 & 0xFF);
  const std::string where = "glyph " + std::to_string(facts.glyph) + ", pixel (" + std::to_string(facts.x) +
                            ", " + std::to_string(facts.y) + "): ";
  const std::string at = " (image pixel " + std::to_string(facts.image_x) + ", " +
                         std::to_string(facts.image_y) + " is #" + colour + ")";
  if (facts.size.kind == SheetImageKind::kRender)
    return where + "its square is not wholly one of the sheet's pixel colours" + at;
  return where + "its square mixes dark and light" + at;
}
