// from-font and from-table: glyphs from any font FreeType reads and from
// other tools' tables of bytes.
#include "common/message_words.h"
#include "convert/cli/handlers.h"
#include "convert/cli/input_font.h"
#include "convert/cli/io.h"
#include "convert/cli/two_sheet_options.h"
#include "convert/edges/font_faces.h"
#include "convert/exports/file_kinds.h"
#include "convert/fonts/drawn_font.h"
#include "convert/fonts/number_table.h"

namespace {

// Far beyond the largest font collections (a CJK .ttc is about 20 MB).
constexpr size_t kMaxFontBytes = 128 << 20;
// Far beyond any table of 256 glyphs, however commented.
constexpr size_t kMaxTableBytes = 16 << 20;

}  // namespace

namespace {

int FromFontToSheet(const ConvertArgs& args) {
  const std::string& path = args.inputs[0];
  std::string bytes, problem;
  if (!ReadWithin(path, kMaxFontBytes, bytes)) return kExitBad;
  std::vector<FontFaceFacts> faces;
  int64_t face_count = 0;
  if (!ReadFontFaces(bytes, args.face, 1, faces, face_count, problem))
    return FailOfOtherKind(path, bytes, "from-font", "a font FreeType reads", NameOf(path) + ": " + problem);
  if (faces.empty()) {
    if (!ReadFontFaces(bytes, 0, kFacesListed, faces, face_count, problem)) return Fail(NameOf(path) + ": " + problem);
    return Fail(NameOf(path) + ": --face " + std::to_string(args.face) + ": the file has " +
                Plural(face_count, "face", "faces") + ": " + FaceList(faces, face_count));
  }
  const FontFaceFacts& face = faces[0];
  if (face.glyph_count == 0) return Fail(NameOf(path) + ": the face has no glyphs");
  FontSize size;
  const FontSizeError size_error = ChooseFontSize(face, args.size, size);
  if (size_error != FontSizeError::kNone)
    return Fail(NameOf(path) + ": " + DescribeFontSizeError(size_error, face, args.size));
  CellFit fit;
  fit.place = args.place_baseline ? CellPlace::kBaseline : CellPlace::kTop;
  FontGlyphs glyphs;
  const int count = CodeCount(args);
  if (!RenderFontGlyphs(bytes, args.face, size.strike, size.ppem, CellOf(fit.place), args.characters, count, glyphs,
                        problem))
    return Fail(NameOf(path) + ": " + problem);
  fit.clip = args.clip;
  fit.ascent = glyphs.ascent;
  TwoSheets sheets;
  PlaceFontGlyphs(glyphs, fit, sheets);
  if (fit.first_outside >= 0 && !fit.clip)
    return Fail(NameOf(path) + ": " + DescribeFontOutside(glyphs, fit, size) +
                OtherPlaceWords(bytes, args.face, size, FontCodes{args.characters, count}, fit));
  // Through another charmap the codes are the font's own, not a code page's characters.
  const std::string missing = glyphs.charmap.empty() ? MissingCodes(args, glyphs.found)
                                                    : MissingRuns(glyphs.found, Latin1Codes(), count, false);
  for (const std::string& note : FontNotes(glyphs, fit, count, missing)) Note(NameOf(path) + ": " + note);
  return WriteTwoSheets(args, sheets);
}

// For a value over 255 read without --array: the array whose values are the
// table, which info names too.
std::string ArrayHint(std::string_view text, const TableOptions& options, const TableFacts& facts) {
  if (facts.error != TableError::kTooLarge || !options.array.empty()) return {};
  TableFacts counted;
  if (!CountNumberValues(text, counted)) return {};
  const std::string array = ReadableArray(text, counted);
  return array.empty() ? "" : "; --array " + array + " takes the table alone";
}

}  // namespace

int RunFromFont(const ConvertArgs& args) {
  return FontOutByName(args, FontSourceKind::kFreeType, FromFontToSheet);
}

bool FinishFromTable(ConvertArgs& args, std::string& problem) {
  if (!Given(args, "--layout")) {
    problem = "from-table needs --layout L, the order of the table's bytes and bits: " + LayoutNames();
    return false;
  }
  args.table.layout = args.export_options.layout;
  if (Given(args, "--cell")) {
    const CellSize cell = args.cell;
    const size_t bytes = BitmapBytes(args.table.layout, cell.width, cell.height);
    if (Given(args, "--glyph-bytes")) {
      problem = "--glyph-bytes does not go with --cell: a glyph of " + CellWords(cell) + " is the " +
                std::to_string(bytes) + " bytes of its layout";
      return false;
    }
    args.table.cell = cell;
    args.table.glyph_bytes = static_cast<int>(bytes);
  }
  args.table.codes = CodeCount(args);
  if (args.table.first >= args.table.codes) {
    problem = "--first " + std::to_string(args.table.first) + ": codes 128 to 255 are the upper sheet's: give "
              "--upper-out UP.chr";
    return false;
  }
  return FinishTwoSheets(args, problem);
}

int RunFromTable(const ConvertArgs& args) {
  const std::string& path = args.inputs[0];
  std::string text;
  if (!ReadWithin(path, kMaxTableBytes, text)) return kExitBad;
  Font font;
  TableFacts facts;
  if (!IsTextInput(text)) {
    const std::optional<FileKind> kind = RefusedFileKind(text);
    return Fail(kind ? DescribeWrongFile(NameOf(path), *kind, "a table in text")
                     : NameOf(path) + " is binary, not a text: from-table reads tables written as text");
  }
  if (!ReadNumberTable(text, args.table, font, facts))
    return FailOfOtherKind(path, text, "from-table", "a table of another tool",
                           NameOf(path) + (facts.line > 0 ? ":" : ": ") + DescribeTableError(facts, args.table) +
                               ArrayHint(text, args.table, facts));
  if (facts.glyphs_skipped > 0)
    Note(NameOf(path) + ": " + Plural(facts.glyphs_skipped, "glyph", "glyphs") + " outside codes 0.." +
         std::to_string(args.table.codes - 1) + " skipped");
  if (WritesFontByName(args)) return WriteFontByName(args, WithCharacters(args, std::move(font)));
  if (font.cell != CellSize{})
    return Fail(NameOf(path) + " holds glyphs of " + CellWords(font.cell) + ", and " + NameOf(args.output) +
                " is a .chr of 8 x 8 glyphs: name a .psf or .bdf output, which holds them");
  TwoSheets sheets;
  SheetsOfFont(font, sheets);
  return WriteTwoSheets(args, sheets);
}
