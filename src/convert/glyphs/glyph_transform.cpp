#include "convert/glyphs/glyph_transform.h"

#include <array>

namespace {

constexpr int kLast = kGlyphPixels - 1;

// One glyph's pixels, [y][x], row 0 at the top.
using Cell = std::array<std::array<bool, kGlyphPixels>, kGlyphPixels>;

Cell ReadCell(const GlyphSheet& sheet, int glyph) {
  Cell cell;
  for (int y = 0; y < kGlyphPixels; ++y)
    for (int x = 0; x < kGlyphPixels; ++x) cell[y][x] = GlyphPixel(sheet, glyph, x, y);
  return cell;
}

void WriteCell(GlyphSheet& sheet, int glyph, const Cell& cell) {
  for (int y = 0; y < kGlyphPixels; ++y)
    for (int x = 0; x < kGlyphPixels; ++x) SetGlyphPixel(sheet, glyph, x, y, cell[y][x]);
}

// The pixel at (x, y), off outside the cell; with `wrap`, coordinates go round.
bool PixelAt(const Cell& cell, int x, int y, bool wrap) {
  if (wrap) {
    x = (x % kGlyphPixels + kGlyphPixels) % kGlyphPixels;
    y = (y % kGlyphPixels + kGlyphPixels) % kGlyphPixels;
  }
  if (x < 0 || x > kLast || y < 0 || y > kLast) return false;
  return cell[y][x];
}

// The new value of pixel (x, y): every operation but copy reads the old cell.
bool NewPixel(const Cell& old, const GlyphOperation& op, int x, int y) {
  const int n = op.amount;
  switch (op.kind) {
    case TransformKind::kShiftUp: return PixelAt(old, x, y + n, false);
    case TransformKind::kShiftDown: return PixelAt(old, x, y - n, false);
    case TransformKind::kShiftLeft: return PixelAt(old, x + n, y, false);
    case TransformKind::kShiftRight: return PixelAt(old, x - n, y, false);
    case TransformKind::kRollUp: return PixelAt(old, x, y + n, true);
    case TransformKind::kRollDown: return PixelAt(old, x, y - n, true);
    case TransformKind::kRollLeft: return PixelAt(old, x + n, y, true);
    case TransformKind::kRollRight: return PixelAt(old, x - n, y, true);
    case TransformKind::kFlipH: return old[y][kLast - x];
    case TransformKind::kFlipV: return old[kLast - y][x];
    case TransformKind::kRotate:
      // Clockwise: the top row becomes the right-hand column.
      if (n == 90) return old[kLast - x][y];
      if (n == 180) return old[kLast - y][kLast - x];
      return old[x][kLast - y];
    case TransformKind::kInvert: return !old[y][x];
    case TransformKind::kBold: return old[y][x] || (x > 0 && old[y][x - 1]);
    case TransformKind::kCopy:
    case TransformKind::kClear: return false;
  }
  return false;
}

bool IsGlyph(int n) { return n >= 0 && n < kGlyphCount; }

}  // namespace

TransformError CheckOperation(const GlyphOperation& op) {
  switch (op.kind) {
    case TransformKind::kShiftUp:
    case TransformKind::kShiftDown:
    case TransformKind::kShiftLeft:
    case TransformKind::kShiftRight:
    case TransformKind::kRollUp:
    case TransformKind::kRollDown:
    case TransformKind::kRollLeft:
    case TransformKind::kRollRight:
      return op.amount >= 1 && op.amount <= kLast ? TransformError::kNone
                                                  : TransformError::kBadPixels;
    case TransformKind::kRotate:
      return op.amount == 90 || op.amount == 180 || op.amount == 270 ? TransformError::kNone
                                                                     : TransformError::kBadDegrees;
    case TransformKind::kCopy:
      if (!IsGlyph(op.first) || !IsGlyph(op.last) || !IsGlyph(op.to)) return TransformError::kBadGlyph;
      if (op.last < op.first) return TransformError::kBackwardRange;
      if (op.to + (op.last - op.first) > kGlyphCount - 1) return TransformError::kCopyPastTheEnd;
      return TransformError::kNone;
    case TransformKind::kFlipH:
    case TransformKind::kFlipV:
    case TransformKind::kInvert:
    case TransformKind::kBold:
    case TransformKind::kClear: return TransformError::kNone;
  }
  return TransformError::kNone;
}

TransformError ApplyOperation(GlyphSheet& sheet, const GlyphOperation& op, const GlyphSet& glyphs) {
  const TransformError error = CheckOperation(op);
  if (error != TransformError::kNone) return error;
  if (op.kind == TransformKind::kCopy) {
    // Read from the sheet as it was, so overlapping ranges copy the source intact.
    const GlyphSheet source = sheet;
    for (int i = 0; i <= op.last - op.first; ++i) WriteCell(sheet, op.to + i, ReadCell(source, op.first + i));
    return TransformError::kNone;
  }
  for (int glyph = 0; glyph < kGlyphCount; ++glyph) {
    if (!glyphs[glyph]) continue;
    const Cell old = ReadCell(sheet, glyph);
    Cell cell;
    for (int y = 0; y < kGlyphPixels; ++y)
      for (int x = 0; x < kGlyphPixels; ++x) cell[y][x] = NewPixel(old, op, x, y);
    WriteCell(sheet, glyph, cell);
  }
  return TransformError::kNone;
}

TransformError ApplyOperations(GlyphSheet& sheet, std::span<const GlyphOperation> operations,
                               const GlyphSet& glyphs) {
  for (const GlyphOperation& op : operations) {
    const TransformError error = ApplyOperation(sheet, op, glyphs);
    if (error != TransformError::kNone) return error;
  }
  return TransformError::kNone;
}
