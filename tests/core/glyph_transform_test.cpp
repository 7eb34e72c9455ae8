// The glyph operations: each one on a hand-drawn glyph, and their laws over
// random fonts.
#include "convert/glyphs/glyph_transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet_fixture.h"

namespace {

using K = TransformKind;

// Eight rows, top to bottom, '#' for ink.
using Picture = std::vector<std::string>;

GlyphOperation Op(TransformKind kind, int amount = 0) { return {kind, amount}; }

GlyphOperation Copy(int first, int last, int to) { return {K::kCopy, 0, first, last, to}; }

GlyphSet Only(int glyph) {
  GlyphSet set;
  set.set(glyph);
  return set;
}

GlyphSet All() { return GlyphSet().set(); }

void Draw(GlyphSheet& sheet, int glyph, const Picture& picture) {
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) SetGlyphPixel(sheet, glyph, x, y, picture[y][x] == '#');
}

Picture PictureOf(const GlyphSheet& sheet, int glyph) {
  Picture picture(8, std::string(8, '.'));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (GlyphPixel(sheet, glyph, x, y)) picture[y][x] = '#';
  return picture;
}

bool SameGlyph(const GlyphSheet& a, const GlyphSheet& b, int glyph) {
  return PictureOf(a, glyph) == PictureOf(b, glyph);
}

// An F with one more pixel at the right-hand edge: no two operations give the same picture.
const Picture kF = {
    "######..",  //
    "#.......",  //
    "#.......",  //
    "####....",  //
    "#.......",  //
    "#......#",  //
    "#.......",  //
    "........",
};

struct PictureCase {
  const char* what;
  GlyphOperation op;
  Picture after;
};

TEST(GlyphTransform, EachOperationOnAHandDrawnGlyph) {
  const PictureCase cases[] = {
      {"shift-up 2", Op(K::kShiftUp, 2),
       {"#.......", "####....", "#.......", "#......#", "#.......", "........", "........", "........"}},
      {"shift-down 3", Op(K::kShiftDown, 3),
       {"........", "........", "........", "######..", "#.......", "#.......", "####....", "#......."}},
      {"shift-left 1", Op(K::kShiftLeft, 1),
       {"#####...", "........", "........", "###.....", "........", "......#.", "........", "........"}},
      {"shift-right 2", Op(K::kShiftRight, 2),
       {"..######", "..#.....", "..#.....", "..####..", "..#.....", "..#.....", "..#.....", "........"}},
      {"roll-up 2", Op(K::kRollUp, 2),
       {"#.......", "####....", "#.......", "#......#", "#.......", "........", "######..", "#......."}},
      {"roll-down 1", Op(K::kRollDown, 1),
       {"........", "######..", "#.......", "#.......", "####....", "#.......", "#......#", "#......."}},
      {"roll-left 1", Op(K::kRollLeft, 1),
       {"#####..#", ".......#", ".......#", "###....#", ".......#", "......##", ".......#", "........"}},
      {"roll-right 3", Op(K::kRollRight, 3),
       {"#..#####", "...#....", "...#....", "...####.", "...#....", "..##....", "...#....", "........"}},
      {"flip-h", Op(K::kFlipH),
       {"..######", ".......#", ".......#", "....####", ".......#", "#......#", ".......#", "........"}},
      {"flip-v", Op(K::kFlipV),
       {"........", "#.......", "#......#", "#.......", "####....", "#.......", "#.......", "######.."}},
      {"rotate 90", Op(K::kRotate, 90),
       {".#######", "....#..#", "....#..#", "....#..#", ".......#", ".......#", "........", "..#....."}},
      {"rotate 180", Op(K::kRotate, 180),
       {"........", ".......#", "#......#", ".......#", "....####", ".......#", ".......#", "..######"}},
      {"rotate 270", Op(K::kRotate, 270),
       {".....#..", "........", "#.......", "#.......", "#..#....", "#..#....", "#..#....", "#######."}},
      {"invert", Op(K::kInvert),
       {"......##", ".#######", ".#######", "....####", ".#######", ".######.", ".#######", "########"}},
      {"bold", Op(K::kBold),
       {"#######.", "##......", "##......", "#####...", "##......", "##.....#", "##......", "........"}},
      {"clear", Op(K::kClear),
       {"........", "........", "........", "........", "........", "........", "........", "........"}},
  };
  for (const PictureCase& c : cases) {
    GlyphSheet sheet;
    Draw(sheet, 'F', kF);
    EXPECT_EQ(ApplyOperation(sheet, c.op, Only('F')), TransformError::kNone) << c.what;
    EXPECT_EQ(PictureOf(sheet, 'F'), c.after) << c.what;
  }
  // copy 'F'-'F' 'f': the same picture in both places.
  GlyphSheet sheet;
  Draw(sheet, 'F', kF);
  EXPECT_EQ(ApplyOperation(sheet, Copy('F', 'F', 'f'), GlyphSet()), TransformError::kNone);
  EXPECT_EQ(PictureOf(sheet, 'f'), kF);
  EXPECT_EQ(PictureOf(sheet, 'F'), kF);
}

struct IdentityCase {
  const char* what;
  std::vector<GlyphOperation> ops;
};

TEST(GlyphTransform, SequencesThatGiveBackTheFont) {
  const IdentityCase cases[] = {
      {"rotate 90 four times", {Op(K::kRotate, 90), Op(K::kRotate, 90), Op(K::kRotate, 90), Op(K::kRotate, 90)}},
      {"rotate 180 twice", {Op(K::kRotate, 180), Op(K::kRotate, 180)}},
      {"rotate 90 then 270", {Op(K::kRotate, 90), Op(K::kRotate, 270)}},
      {"flip-h twice", {Op(K::kFlipH), Op(K::kFlipH)}},
      {"flip-v twice", {Op(K::kFlipV), Op(K::kFlipV)}},
      {"invert twice", {Op(K::kInvert), Op(K::kInvert)}},
      {"roll-up 3, 5", {Op(K::kRollUp, 3), Op(K::kRollUp, 5)}},
      {"roll-down 3, 5", {Op(K::kRollDown, 3), Op(K::kRollDown, 5)}},
      {"roll-left 3, 5", {Op(K::kRollLeft, 3), Op(K::kRollLeft, 5)}},
      {"roll-right 3, 5", {Op(K::kRollRight, 3), Op(K::kRollRight, 5)}},
      {"roll-left 2, roll-right 2", {Op(K::kRollLeft, 2), Op(K::kRollRight, 2)}},
  };
  for (unsigned seed : {1u, 2u, 3u}) {
    const GlyphSheet font = RandomSheet(seed);
    for (const IdentityCase& c : cases) {
      GlyphSheet sheet = font;
      EXPECT_EQ(ApplyOperations(sheet, c.ops, All()), TransformError::kNone) << c.what;
      EXPECT_TRUE(SameSheet(sheet, font)) << c.what << ", seed " << seed;
      // Not the identity half-way: each sequence really does something.
      GlyphSheet half = font;
      ApplyOperation(half, c.ops[0], All());
      EXPECT_FALSE(SameSheet(half, font)) << c.what << ", seed " << seed;
    }
  }
}

TEST(GlyphTransform, Rotate90IsAMirroredTranspose) {
  for (unsigned seed : {4u, 5u}) {
    const GlyphSheet font = RandomSheet(seed);
    GlyphSheet rotated = font;
    ApplyOperation(rotated, Op(K::kRotate, 90), All());
    // Transposed: pixel (x, y) from (y, x); then mirrored left-right: (x, y) from (7 - x, y).
    GlyphSheet transposed, expected;
    for (int n = 0; n < kGlyphCount; ++n)
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) SetGlyphPixel(transposed, n, x, y, GlyphPixel(font, n, y, x));
    for (int n = 0; n < kGlyphCount; ++n)
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) SetGlyphPixel(expected, n, x, y, GlyphPixel(transposed, n, 7 - x, y));
    EXPECT_TRUE(SameSheet(rotated, expected)) << "seed " << seed;
  }
}

struct ShiftBackCase {
  TransformKind there, back;
  bool vertical;
  bool low_end;  // the pixels lost are those at coordinate < N (else >= 8 - N)
};

TEST(GlyphTransform, ShiftingThereAndBackLosesExactlyTheEdgeThatLeftTheCell) {
  const ShiftBackCase cases[] = {
      {K::kShiftLeft, K::kShiftRight, false, true},
      {K::kShiftRight, K::kShiftLeft, false, false},
      {K::kShiftUp, K::kShiftDown, true, true},
      {K::kShiftDown, K::kShiftUp, true, false},
  };
  const GlyphSheet font = RandomSheet(6);
  for (const ShiftBackCase& c : cases)
    for (int n = 1; n <= 7; ++n) {
      GlyphSheet sheet = font;
      ApplyOperation(sheet, Op(c.there, n), All());
      ApplyOperation(sheet, Op(c.back, n), All());
      GlyphSheet expected = font;
      for (int glyph = 0; glyph < kGlyphCount; ++glyph)
        for (int y = 0; y < 8; ++y)
          for (int x = 0; x < 8; ++x) {
            const int at = c.vertical ? y : x;
            if (c.low_end ? at < n : at >= 8 - n) SetGlyphPixel(expected, glyph, x, y, false);
          }
      EXPECT_TRUE(SameSheet(sheet, expected)) << static_cast<int>(c.there) << " by " << n;
    }
  // shift-left 1, shift-right 1 in words: column 0 empty, the rest as it was.
  GlyphSheet sheet;
  Draw(sheet, 'F', kF);
  ApplyOperations(sheet, std::vector{Op(K::kShiftLeft, 1), Op(K::kShiftRight, 1)}, Only('F'));
  EXPECT_EQ(PictureOf(sheet, 'F'), (Picture{".#####..", "........", "........", ".###....",
                                            "........", ".......#", "........", "........"}));
}

TEST(GlyphTransform, OperationsTouchOnlyTheListedGlyphs) {
  const GlyphOperation ops[] = {
      Op(K::kShiftUp, 1),  Op(K::kShiftDown, 7), Op(K::kShiftLeft, 4), Op(K::kShiftRight, 3),
      Op(K::kRollUp, 1),   Op(K::kRollDown, 6),  Op(K::kRollLeft, 2),  Op(K::kRollRight, 5),
      Op(K::kFlipH),       Op(K::kFlipV),        Op(K::kRotate, 90),   Op(K::kRotate, 180),
      Op(K::kRotate, 270), Op(K::kInvert),       Op(K::kBold),         Op(K::kClear),
  };
  const GlyphSheet font = RandomSheet(7);
  GlyphSet listed;
  for (int n : {0, 1, 2, 0x41, 0x5A, 99, 127}) listed.set(n);
  for (const GlyphOperation& op : ops) {
    GlyphSheet sheet = font, everywhere = font;
    ApplyOperation(sheet, op, listed);
    ApplyOperation(everywhere, op, All());
    for (int n = 0; n < kGlyphCount; ++n) {
      // Listed glyphs change as they would with every glyph listed; the rest stay.
      const GlyphSheet& expected = listed[n] ? everywhere : font;
      EXPECT_TRUE(SameGlyph(sheet, expected, n)) << "operation " << static_cast<int>(op.kind) << ", glyph " << n;
    }
  }
  // With no glyph listed nothing changes.
  GlyphSheet sheet = font;
  ApplyOperation(sheet, Op(K::kInvert), GlyphSet());
  EXPECT_TRUE(SameSheet(sheet, font));
}

TEST(GlyphTransform, CopyReadsTheSourceAsItWasAndIgnoresTheGlyphList) {
  struct CopyCase {
    int first, last, to;
  };
  // Overlapping forwards and backwards, apart, onto itself, the whole font, one glyph at the end.
  const CopyCase cases[] = {{10, 20, 15}, {15, 25, 10}, {0, 9, 100}, {30, 40, 30}, {0, 127, 0}, {5, 5, 127}};
  const GlyphSheet font = RandomSheet(8);
  for (const CopyCase& c : cases) {
    GlyphSheet sheet = font;
    EXPECT_EQ(ApplyOperation(sheet, Copy(c.first, c.last, c.to), Only(3)), TransformError::kNone);
    const int count = c.last - c.first + 1;
    for (int n = 0; n < kGlyphCount; ++n) {
      const bool target = n >= c.to && n < c.to + count;
      const int from = target ? c.first + (n - c.to) : n;
      EXPECT_EQ(PictureOf(sheet, n), PictureOf(font, from))
          << "copy " << c.first << "-" << c.last << " " << c.to << ", glyph " << n;
    }
  }
}

TEST(GlyphTransform, InvalidOperationsChangeNothing) {
  const std::pair<GlyphOperation, TransformError> cases[] = {
      {Op(K::kShiftUp, 0), TransformError::kBadPixels},
      {Op(K::kRollRight, 8), TransformError::kBadPixels},
      {Op(K::kShiftLeft, -1), TransformError::kBadPixels},
      {Op(K::kRotate, 0), TransformError::kBadDegrees},
      {Op(K::kRotate, 360), TransformError::kBadDegrees},
      {Op(K::kRotate, -90), TransformError::kBadDegrees},
      {Copy(0, 128, 0), TransformError::kBadGlyph},
      {Copy(-1, 3, 0), TransformError::kBadGlyph},
      {Copy(0, 3, 128), TransformError::kBadGlyph},
      {Copy(20, 10, 0), TransformError::kBackwardRange},
      {Copy(100, 127, 101), TransformError::kCopyPastTheEnd},
      {Copy(0, 127, 1), TransformError::kCopyPastTheEnd},
  };
  const GlyphSheet font = RandomSheet(9);
  for (const auto& [op, error] : cases) {
    GlyphSheet sheet = font;
    EXPECT_EQ(CheckOperation(op), error);
    EXPECT_EQ(ApplyOperation(sheet, op, All()), error);
    EXPECT_TRUE(SameSheet(sheet, font));
  }
  // A bad operation in a sequence stops it there.
  GlyphSheet sheet = font;
  EXPECT_EQ(ApplyOperations(sheet, std::vector{Op(K::kRotate, 45), Op(K::kInvert)}, All()),
            TransformError::kBadDegrees);
  EXPECT_TRUE(SameSheet(sheet, font));
}

}  // namespace
