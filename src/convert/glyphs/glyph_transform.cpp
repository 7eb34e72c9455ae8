#include "convert/glyphs/glyph_transform.h"

#include <vector>

namespace {

// One glyph's pixels in a cell of any size, row 0 at the top.
struct Cell {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  bool at(int x, int y) const { return pixels[PixelIndex({width, height}, x, y)] != 0; }
};

// The pixel at (x, y), off outside the cell; with `wrap`, coordinates go round.
bool PixelAt(const Cell& cell, int x, int y, bool wrap) {
  if (wrap) {
    x = (x % cell.width + cell.width) % cell.width;
    y = (y % cell.height + cell.height) % cell.height;
  }
  if (x < 0 || x >= cell.width || y < 0 || y >= cell.height) return false;
  return cell.at(x, y);
}

// The new value of pixel (x, y) of the new cell: every operation but copy reads the old cell.
bool NewPixel(const Cell& old, const GlyphOperation& op, int x, int y) {
  const int n = op.amount;
  const int right = old.width - 1, bottom = old.height - 1;
  switch (op.kind) {
    case TransformKind::kShiftUp: return PixelAt(old, x, y + n, false);
    case TransformKind::kShiftDown: return PixelAt(old, x, y - n, false);
    case TransformKind::kShiftLeft: return PixelAt(old, x + n, y, false);
    case TransformKind::kShiftRight: return PixelAt(old, x - n, y, false);
    case TransformKind::kRollUp: return PixelAt(old, x, y + n, true);
    case TransformKind::kRollDown: return PixelAt(old, x, y - n, true);
    case TransformKind::kRollLeft: return PixelAt(old, x + n, y, true);
    case TransformKind::kRollRight: return PixelAt(old, x - n, y, true);
    case TransformKind::kFlipH: return old.at(right - x, y);
    case TransformKind::kFlipV: return old.at(x, bottom - y);
    case TransformKind::kRotate:
      // Clockwise: the top row becomes the right-hand column (a quarter turn makes W x H into H x W).
      if (n == 90) return old.at(y, bottom - x);
      if (n == 180) return old.at(right - x, bottom - y);
      return old.at(right - y, x);
    case TransformKind::kInvert: return !old.at(x, y);
    case TransformKind::kBold: return old.at(x, y) || (x > 0 && old.at(x - 1, y));
    case TransformKind::kCopy:
    case TransformKind::kClear: return false;
  }
  return false;
}

CellSize TurnedCell(CellSize cell, const GlyphOperation& op) {
  const bool quarter = op.kind == TransformKind::kRotate && op.amount != 180;
  return quarter ? CellSize{cell.height, cell.width} : cell;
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
      return op.amount >= 1 && op.amount <= kGlyphPixels - 1 ? TransformError::kNone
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

TransformError ApplyOperation(Font& font, const GlyphOperation& op, const GlyphSet& glyphs, bool every_glyph) {
  const TransformError error = CheckOperation(op);
  if (error != TransformError::kNone) return error;
  const auto chosen = [&](const Glyph& glyph) {
    return every_glyph || (glyph.code >= 0 && glyph.code < kGlyphCount && glyphs[static_cast<size_t>(glyph.code)]);
  };
  const CellSize turned = TurnedCell(font.cell, op);
  if (turned != font.cell)
    for (const Glyph& glyph : font.glyphs)
      if (!chosen(glyph)) return TransformError::kPartialTurn;
  if (op.kind == TransformKind::kCopy) {
    // Read from the font as it was, so overlapping ranges copy the source intact.
    const Font source = font;
    for (int i = 0; i <= op.last - op.first; ++i) {
      const Glyph* from = GlyphOfCode(source, op.first + i);
      Glyph* to = GlyphOfCode(font, op.to + i);
      if (to == nullptr) {
        font.glyphs.push_back(EmptyGlyph(font.cell, op.to + i));
        SortByCode(font);
        to = GlyphOfCode(font, op.to + i);
      }
      to->pixels = from != nullptr ? from->pixels : EmptyGlyph(font.cell, 0).pixels;
    }
    return TransformError::kNone;
  }
  for (Glyph& glyph : font.glyphs) {
    if (!chosen(glyph)) continue;
    const Cell old{font.cell.width, font.cell.height, glyph.pixels};
    for (int y = 0; y < turned.height; ++y)
      for (int x = 0; x < turned.width; ++x)
        glyph.pixels[PixelIndex(turned, x, y)] = NewPixel(old, op, x, y) ? 1 : 0;
  }
  if (turned != font.cell) {
    font.cell = turned;
    font.ascent = turned.height;  // a turned font's baseline is its bottom
    font.origin = 0;
    if (!font.own_advances)
      for (Glyph& glyph : font.glyphs) glyph.advance = turned.width;
  }
  return TransformError::kNone;
}

TransformError ApplyOperation(GlyphSheet& sheet, const GlyphOperation& op, const GlyphSet& glyphs) {
  TwoSheets sheets;
  sheets.lower = sheet;
  Font font = FontOfSheets(sheets, kGlyphCount, Latin1Codes());
  const TransformError error = ApplyOperation(font, op, glyphs, false);
  if (error != TransformError::kNone) return error;
  SheetsOfFont(font, sheets);
  sheet = sheets.lower;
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
