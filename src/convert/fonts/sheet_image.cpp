#include "convert/fonts/sheet_image.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "convert/glyphs/glyph_layout.h"
#include "editor/sheet_render.h"

RgbImage RenderSheetImage(const GlyphSheet& sheet, int scale) {
  const size_t canvas_line = static_cast<size_t>(kCanvasWidth) * 3;
  std::vector<uint8_t> canvas = RenderCanvasImage(sheet, -1, -1);
  if (scale == 1) return {kCanvasWidth, kCanvasHeight, std::move(canvas)};

  RgbImage image{kCanvasWidth * scale, kCanvasHeight * scale, {}};
  const size_t line = static_cast<size_t>(image.width) * 3;
  image.pixels.resize(line * image.height);
  for (int y = 0; y < kCanvasHeight; ++y) {
    // Widen one canvas line, then repeat it `scale` times.
    const uint8_t* from = &canvas[canvas_line * y];
    uint8_t* first = &image.pixels[line * y * scale];
    for (int x = 0; x < kCanvasWidth; ++x)
      for (int i = 0; i < scale; ++i) std::memcpy(first + 3 * (x * scale + i), from + 3 * x, 3);
    for (int i = 1; i < scale; ++i) std::memcpy(first + line * i, first, line);
  }
  return image;
}

RgbImage RenderPlainSheet(const GlyphSheet& sheet, int scale) {
  RgbImage image{kPlainSheetWidth * scale, kPlainSheetHeight * scale, {}};
  image.pixels.assign(static_cast<size_t>(image.width) * image.height * 3, 0xFF);
  for (int glyph = 0; glyph < kGlyphCount; ++glyph)
    for (int y = 0; y < kGlyphPixels; ++y)
      for (int x = 0; x < kGlyphPixels; ++x) {
        if (!GlyphPixel(sheet, glyph, x, y)) continue;
        const int left = ((glyph % kSheetColumns) * kGlyphPixels + x) * scale;
        const int top = ((glyph / kSheetColumns) * kGlyphPixels + y) * scale;
        for (int row = top; row < top + scale; ++row)
          std::memset(&image.pixels[(static_cast<size_t>(row) * image.width + left) * 3], 0, 3 * static_cast<size_t>(scale));
      }
  return image;
}

namespace {

uint32_t ColourAt(const RgbImage& image, int x, int y) {
  const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 3];
  return p[0] | p[1] << 8 | p[2] << 16;
}

// Luma (ITU-R BT.601 weights), 0..255.
int Luma(uint32_t colour) {
  const uint32_t r = colour & 0xFF, g = colour >> 8 & 0xFF, b = colour >> 16 & 0xFF;
  return static_cast<int>((299 * r + 587 * g + 114 * b) / 1000);
}

// Luma below half of white.
bool IsDark(uint32_t colour) {
  const uint32_t r = colour & 0xFF, g = colour >> 8 & 0xFF, b = colour >> 16 & 0xFF;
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
  const bool on = render ? first == kPixelOnColour : IsDark(first);
  for (int y = top; y < top + side; ++y)
    for (int x = left; x < left + side; ++x) {
      const uint32_t colour = ColourAt(image, x, y);
      const bool fits = render ? colour == first && IsSheetColour(colour) : IsDark(colour) == on;
      if (!fits) {
        facts.image_x = x;
        facts.image_y = y;
        facts.colour = colour;
        return -1;
      }
    }
  return on ? 1 : 0;
}

// Where glyph pixel (x, y) of `glyph` has its square in a picture of `size`.
struct Square {
  int left, top, side;
};

Square SquareOf(SheetImageSize size, int glyph, int x, int y) {
  const int k = size.factor;
  const bool render = size.kind == SheetImageKind::kRender;
  const int side = render ? kPixelBoxSize * k : k;
  const int column = glyph % kSheetColumns, row = glyph / kSheetColumns;
  const int left = render ? GlyphLeft(column) * k : column * kGlyphPixels * k;
  const int top = render ? GlyphTop(row) * k : row * kGlyphPixels * k;
  return {left + x * side, top + y * side, side};
}

// The mean luma of the middle half of the square, where a blur reaches least.
int MiddleLuma(const RgbImage& image, Square square) {
  const int inset = square.side / 4, side = square.side - 2 * inset;
  long sum = 0;
  for (int y = square.top + inset; y < square.top + inset + side; ++y)
    for (int x = square.left + inset; x < square.left + inset + side; ++x) sum += Luma(ColourAt(image, x, y));
  return static_cast<int>(sum / (static_cast<long>(side) * side));
}

// Otsu's threshold of the lumas: the one that best splits them in two classes.
// Lumas too alike to be two classes are split halfway between the kind's own
// on and off colours.
int OtsuThreshold(const std::vector<int>& lumas, int on_luma, int off_luma) {
  long histogram[256] = {};
  for (int luma : lumas) ++histogram[luma];
  const double total = static_cast<double>(lumas.size());
  double sum_all = 0;
  for (int i = 0; i < 256; ++i) sum_all += i * static_cast<double>(histogram[i]);
  double below = 0, sum_below = 0, best = -1;
  int threshold = (on_luma + off_luma + 1) / 2;
  for (int t = 1; t < 256; ++t) {  // t: the first luma that is off
    below += static_cast<double>(histogram[t - 1]);
    sum_below += (t - 1) * static_cast<double>(histogram[t - 1]);
    const double above = total - below;
    if (below == 0 || above == 0) continue;
    const double mean_below = sum_below / below, mean_above = (sum_all - sum_below) / above;
    const double between = below * above * (mean_above - mean_below) * (mean_above - mean_below);
    if (between > best) {
      best = between;
      threshold = t;
    }
  }
  const auto [low, high] = std::minmax_element(lumas.begin(), lumas.end());
  if (*high - *low < (off_luma - on_luma) / 4) return (on_luma + off_luma + 1) / 2;
  return threshold;
}

}  // namespace

SheetImageError ReadSheetImageByLuma(const RgbImage& image, int threshold, GlyphSheet& sheet,
                                     SheetImageFacts& facts) {
  facts = {};
  facts.size = ClassifySheetImage(image.width, image.height);
  if (facts.size.kind == SheetImageKind::kUnknown ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height * 3)
    return SheetImageError::kWrongSize;
  std::vector<int> lumas;
  lumas.reserve(kGlyphCount * kGlyphPixels * kGlyphPixels);
  for (int glyph = 0; glyph < kGlyphCount; ++glyph)
    for (int y = 0; y < kGlyphPixels; ++y)
      for (int x = 0; x < kGlyphPixels; ++x) lumas.push_back(MiddleLuma(image, SquareOf(facts.size, glyph, x, y)));
  if (threshold == kAutoThreshold) {
    const bool render = facts.size.kind == SheetImageKind::kRender;
    threshold = OtsuThreshold(lumas, Luma(kPixelOnColour), render ? Luma(kPixelOffColour) : 255);
  }
  facts.threshold = threshold;
  GlyphSheet read;
  size_t i = 0;
  for (int glyph = 0; glyph < kGlyphCount; ++glyph)
    for (int y = 0; y < kGlyphPixels; ++y)
      for (int x = 0; x < kGlyphPixels; ++x) SetGlyphPixel(read, glyph, x, y, lumas[i++] < threshold);
  sheet = read;
  return SheetImageError::kNone;
}

SheetImageSize ClassifySheetImage(int width, int height) {
  if (width > 0 && width % kCanvasWidth == 0 && height == width / kCanvasWidth * kCanvasHeight &&
      width / kCanvasWidth <= kMaxRenderScale)
    return {SheetImageKind::kRender, width / kCanvasWidth};
  if (width > 0 && width % kPlainSheetWidth == 0 &&
      height == width / kPlainSheetWidth * kPlainSheetHeight &&
      width / kPlainSheetWidth <= kMaxPlainScaleRead)
    return {SheetImageKind::kPlain, width / kPlainSheetWidth};
  return {};
}

SheetImageError ReadSheetImage(const RgbImage& image, GlyphSheet& sheet, SheetImageFacts& facts) {
  facts = {};
  facts.size = ClassifySheetImage(image.width, image.height);
  if (facts.size.kind == SheetImageKind::kUnknown ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height * 3)
    return SheetImageError::kWrongSize;
  GlyphSheet read;
  for (int glyph = 0; glyph < kGlyphCount; ++glyph)
    for (int y = 0; y < kGlyphPixels; ++y)
      for (int x = 0; x < kGlyphPixels; ++x) {
        const Square square = SquareOf(facts.size, glyph, x, y);
        const int pixel = ReadSquare(image, facts.size.kind, square.left, square.top, square.side, facts);
        if (pixel < 0) {
          facts.glyph = glyph;
          facts.x = x;
          facts.y = y;
          return SheetImageError::kMixedSquare;
        }
        SetGlyphPixel(read, glyph, x, y, pixel == 1);
      }
  sheet = read;
  return SheetImageError::kNone;
}

std::string AcceptedSheetSizes() {
  return "the sizes taken are " + std::to_string(kCanvasWidth) + " x " + std::to_string(kCanvasHeight) +
         " times 1 to " + std::to_string(kMaxRenderScale) + " (what render writes) and " +
         std::to_string(kPlainSheetWidth) + " x " + std::to_string(kPlainSheetHeight) + " times 1 to " +
         std::to_string(kMaxPlainScaleRead) + " (a plain sheet of 16 x 8 cells of 8 x 8)";
}

std::string DescribeSheetImageError(SheetImageError error, const RgbImage& image,
                                    const SheetImageFacts& facts) {
  switch (error) {
    case SheetImageError::kNone: return "no error";
    case SheetImageError::kWrongSize:
      return "the decoded image is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
             " pixels: " + AcceptedSheetSizes();
    case SheetImageError::kMixedSquare: break;
  }
  char colour[8];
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
