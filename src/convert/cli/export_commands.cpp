// export, import and check: the font against its export in any format.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "common/message_words.h"
#include "convert/cli/character_options.h"
#include "convert/cli/commands.h"
#include "convert/cli/handlers.h"
#include "convert/cli/input_font.h"
#include "convert/cli/io.h"
#include "convert/cli/two_sheet_options.h"
#include "convert/exports/export_hints.h"
#include "convert/exports/file_kinds.h"
#include "convert/glyphs/font.h"

namespace {

// Far beyond any export, with comments and in any format.
constexpr size_t kMaxExportBytes = 1 << 20;

// The whole text of an export; "-" reads standard input.
bool ReadExportText(const std::string& path, std::string& text) {
  return ReadWithin(path, kMaxExportBytes, text, ", more than any export");
}

// The options of the command line, in --cell's cell or else the one the text states, or `unstated`.
ExportOptions ReadingOptions(const std::string& text, const ConvertArgs& args, CellSize unstated = CellSize{}) {
  ExportOptions options = args.export_options;
  if (!Given(args, "--cell")) options.cell = StatedCell(text).value_or(unstated);
  return options;
}

// The export read strictly in the format and with the options of the command
// line; when it does not read, the error, then the options that would read it.
bool ParseExportText(const std::string& path, const std::string& text, const ConvertArgs& args, Font& font,
                     CellSize unstated = CellSize{}) {
  ExportParseError error;
  const ExportOptions options = ReadingOptions(text, args, unstated);
  if (ReadExport(*args.format, text, options, font, error)) return true;
  Fail(NameOf(path) + (error.line > 0 ? ":" : ": ") + DescribeExportError(error));
  std::string hint = ExportHint(text, *args.format, options);
  // No export at all, but plainly another kind of file: a font or a picture.
  const std::optional<FileKind> kind = hint.empty() ? WrongFileKind(text) : std::nullopt;
  if (kind && kind->command.starts_with("from-")) hint = "this is " + kind->name + ": use " + kind->command;
  if (!hint.empty()) Fail(NameOf(path) + ": " + hint);
  return false;
}

// check FILE FONT.chr: the first is an export and the second no text at all.
bool LooksSwapped(const std::string& font_bytes, const std::string& file_bytes) {
  const std::optional<FileKind> first = WrongFileKind(font_bytes);
  return first && first->export_text && !WrongFileKind(file_bytes) &&
         file_bytes.find('\0') != std::string::npos;
}

// Row y of the glyph's picture, '#' on and '.' off, as wide as the cell.
std::string PictureRow(const Font& font, int code, int y) {
  std::string row;
  for (int x = 0; x < font.cell.width; ++x) row += CodePixel(font, code, x, y) ? '#' : '.';
  return row;
}

// "gfx or lvgl": the formats of a column of the table.
std::string FormatsWhere(bool FormatInfo::*column) {
  std::string names;
  for (const FormatInfo& format : ExportFormats())
    if (format.*column) names += (names.empty() ? "" : " or ") + std::string(format.name);
  return names;
}

// `text` with every `what` replaced by `by`.
std::string Replaced(std::string text, const std::string& what, const std::string& by) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + by.size()))
    text.replace(at, what.size(), by);
  return text;
}

// The export's options for the chosen glyphs: the range narrowed to them
// where no --range is given and the format takes one.
ExportOptions SelectedOptions(const ConvertArgs& args, const Font& font) {
  ExportOptions options = args.export_options;
  if (!Selects(args) || Given(args, "--range") || !args.format->fixed_range.empty() ||
      font.glyphs.front().code < 0 || font.glyphs.back().code >= kTwoSheetCodes)
    return options;
  options.first = static_cast<int>(font.glyphs.front().code);
  options.last = static_cast<int>(font.glyphs.back().code);
  return options;
}

// check's verdict on the font and the glyphs read from its export `text`,
// each from its pen: exit 0 when they match; else every differing glyph's
// pictures, exit 1.
int CompareWithExport(const ConvertArgs& args, const Font& font, const Font& read, const std::string& text) {
  const std::string& font_path = args.inputs[0];
  const std::string& file_path = args.inputs[1];
  if (font.cell != read.cell)
    return Fail(NameOf(file_path) + " holds glyphs of " + CellWords(read.cell) + ", and " + NameOf(font_path) +
                " is a font of " + CellWords(font.cell) + ": check the export against the font it was written from");
  std::vector<int64_t> unmoved;
  const Font exported = AtPenColumn(read, font.origin, unmoved);
  const ExportOptions& options = args.export_options;
  std::vector<int> differing;
  for (int n = options.first; n <= options.last; ++n)
    if (CodeBytes(font, n, GlyphLayout::kRows) != CodeBytes(exported, n, GlyphLayout::kRows) ||
        std::find(unmoved.begin(), unmoved.end(), n) != unmoved.end())
      differing.push_back(n);
  if (differing.empty()) return kExitOk;
  // Each glyph's number and character, then the font's picture beside the file's,
  // the heading as wide as a picture ("font" at least).
  std::printf("%-*s | %s\n", std::max(font.cell.width, 4), "font", "file");
  for (int n : differing) {
    std::printf("%s\n", GlyphNumber(n).c_str());
    for (int y = 0; y < font.cell.height; ++y)
      std::printf("%s | %s\n", PictureRow(font, n, y).c_str(), PictureRow(exported, n, y).c_str());
  }
  std::fflush(stdout);
  Fail(NameOf(file_path) + " does not match " + NameOf(font_path) + ": " +
       Plural(static_cast<int64_t>(differing.size()), "glyph differs", "glyphs differ"));
  if (const std::optional<GlyphLayout> layout = MatchingLayout(text, *args.format, ReadingOptions(text, args, font.cell), font))
    Fail(NameOf(file_path) + ": it matches with --layout " + std::string(LayoutName(*layout)));
  return kExitDiffers;
}

}  // namespace

bool FinishExportOptions(ConvertArgs& args, std::string& problem) {
  if (!FinishTwoSheets(args, problem)) return false;
  const FormatInfo& format = *args.format;
  ExportOptions& options = args.export_options;
  const std::string with = " does not go with --format " + std::string(format.name);
  if (!format.glyphs && args.command->name != "export") {
    problem = "--format " + std::string(format.name) + " holds declarations and no glyphs: " +
              std::string(args.command->name) + " reads the c file they declare (--format c)";
    return false;
  }
  if (!format.text && (!options.name.empty() || options.comments)) {
    problem = std::string(options.comments ? "--comments" : "--name") + with + ": raw bytes hold no names or comments";
    return false;
  }
  if (!TakesLayout(format, options.layout)) {
    if (Given(args, "--layout")) {
      const size_t last = format.layouts.rfind(' ');
      problem = "--format " + std::string(format.name) +
                (last == std::string_view::npos
                     ? " has a fixed layout: --layout takes only " + std::string(format.layouts) + " with it"
                     : " takes --layout " + Replaced(std::string(format.layouts.substr(0, last)), " ", ", ") +
                           " or " + std::string(format.layouts.substr(last + 1)) + " only");
      return false;
    }
    options.layout = DefaultLayout(format);
  }
  if (!format.fixed_range.empty()) {
    if (Given(args, "--range")) {
      problem = "--range" + with + ": " + std::string(format.fixed_range);
      return false;
    }
    // Its table is every code: those of an upper sheet too, empty without one.
    options.first = 0;
    options.last = kTwoSheetCodes - 1;
  } else if (!Given(args, "--range") && format.first >= 0) {
    // Its own glyphs, as far as the font has codes (u8g2: to 127 without an upper sheet).
    options.first = format.first;
    options.last = std::min(format.last, options.last);
  }
  // A code page's font, or a chosen few, found by character where the format can.
  options.by_code_character = format.by_character && (ByCharacters(args) || Selects(args));
  options.charset = Given(args, "--charset") ? args.charset : "";
  for (std::string_view spacing : {"--spacing", "--space-width", "--monospace"})
    if (Given(args, spacing) && !format.advances) {
      problem = std::string(spacing) + " goes only with --format " + FormatsWhere(&FormatInfo::advances);
      return false;
    }
  if (Given(args, "--box") && !format.boxes) {
    problem = "--box goes only with --format " + FormatsWhere(&FormatInfo::boxes);
    return false;
  }
  options.source = NameOf(args.inputs[0]);
  if (Given(args, "--lvgl") && !format.versions) {
    problem = "--lvgl" + with + ": it names the LVGL version of --format lvgl's C file";
    return false;
  }
  options.cell = args.cell;
  options.ink_advances = Given(args, "--spacing") || Given(args, "--space-width");
  if (options.monospace && (Given(args, "--spacing") || Given(args, "--space-width"))) {
    problem = "--monospace makes every advance 8: --spacing and --space-width do not go with it";
    return false;
  }
  return true;
}

namespace {

// The font an export takes, cut to the chosen glyphs: for a format found by
// character, a source's own font of characters (a BDF, a console font's
// table, FreeType's charmap: every glyph, or the chosen characters alone,
// a format's first..last without a selection, when it has them); else, and for
// a .chr or an export, its codes 0..255. `own` tells which.
bool ReadExportedFont(const ConvertArgs& args, Font& font, bool& own) {
  own = false;
  const FormatInfo& format = *args.format;
  CharacterSelection selection;
  std::string bytes;
  if (!ReadSelection(args, selection) || !ReadInputBytes(args.inputs[0], bytes)) return false;
  if (format.by_character) {
    std::vector<uint32_t> only = SelectionMembers(selection);
    const bool defaults = format.first >= 0 && !Selects(args);
    const auto first = static_cast<uint32_t>(format.first), last = static_cast<uint32_t>(format.last);
    if (defaults)
      for (uint32_t character = first; character <= last; ++character) only.push_back(character);
    const FontSourceInfo* source = nullptr;
    Font read;
    if (!InputFontOfBytes(args, bytes, read, &source, Selects(args) || defaults ? &only : nullptr)) return false;
    own = IsOwnFont(*source) && HasCharacters(read);
    if (own && defaults)
      std::erase_if(read.glyphs, [first, last](Glyph& glyph) {
        std::erase_if(glyph.characters, [first, last](uint32_t c) { return c < first || c > last; });
        return glyph.characters.empty();
      });
    if (own) font = std::move(read);
  }
  if (!own && !CodeIndexedInputOfBytes(args, std::move(bytes), font)) return false;
  return !Selects(args) || SelectInFont(selection, args.inputs[0], font);
}

}  // namespace

int RunExport(const ConvertArgs& args) {
  Font font;
  bool own = false;
  if (!ReadExportedFont(args, font, own)) return kExitBad;
  const FormatInfo& format = *args.format;
  const GlyphLayout layout = args.export_options.layout;
  const std::string holds = CellRefusal(format, font.cell, layout);
  if (!holds.empty()) {
    const std::string font_words = NameOf(args.inputs[0]) + " is a font of " + CellWords(font.cell) + " glyphs";
    if (font.cell.width > format.limit.cell.width || font.cell.height > format.limit.cell.height)
      return Fail("--format " + std::string(format.name) + " holds " + holds + "; " + font_words +
                  ": give --cell WxH within it (with --clip where ink leaves it), or a format of any cell such as c");
    return Fail("--format " + std::string(format.name) + " holds " + holds + "; " + font_words + ", " +
                std::to_string(BitmapBytes(layout, font.cell.width, font.cell.height)) + " bytes each in layout " +
                std::string(LayoutName(layout)) + ": give a --cell of an even count, or --format dt or gas");
  }
  ExportOptions options = SelectedOptions(args, font);
  options.by_character = own;
  if (const std::string refusal = FieldRefusal(format, font, options); !refusal.empty())
    return Fail("--format " + std::string(format.name) + " cannot hold " + NameOf(args.inputs[0]) + ": " + refusal);
  const std::vector<int> refused = UnwritableGlyphs(format, font, options);
  if (!refused.empty()) {
    std::string glyphs;
    for (int n : refused) glyphs += (glyphs.empty() ? "" : ", ") + GlyphNumber(n);
    // Codes from 128 on are the upper sheet's file.
    const bool lower = refused.front() < kGlyphCount, upper = refused.back() >= kGlyphCount;
    const std::string files = lower && upper ? NameOf(args.inputs[0]) + " and " + NameOf(args.upper)
                              : upper        ? NameOf(args.upper)
                                             : NameOf(args.inputs[0]);
    return Fail("--format " + std::string(format.name) + " holds " + std::string(format.limit.holds) + "; " +
                (refused.size() == 1 ? "glyph " : "glyphs ") + glyphs + " of " + files +
                " ha" + (refused.size() == 1 ? "s " : "ve ") + std::string(format.limit.lacks));
  }
  return WriteOutput(args.output, WriteExport(format, font, options));
}

int RunImport(const ConvertArgs& args) {
  Font font;
  std::string text;
  if (!ReadExportText(args.inputs[0], text) || !ParseExportText(args.inputs[0], text, args, font)) return kExitBad;
  // A font of another cell, or with characters, goes into a .psf or .bdf named so.
  if (WritesFontByName(args)) return WriteFontByName(args, WithCharacters(args, std::move(font)));
  if (font.cell != CellSize{})
    return Fail(NameOf(args.inputs[0]) + " holds glyphs of " + CellWords(font.cell) + ", and " + NameOf(args.output) +
                " is a .chr of 8 x 8 glyphs: name a .psf or .bdf output, or check it against its font (check FONT " +
                NameOf(args.inputs[0]) + ")");
  TwoSheets sheets;
  SheetsOfFont(font, sheets);
  return WriteTwoSheets(args, sheets);
}

int RunCheck(const ConvertArgs& args) {
  const std::string& font_path = args.inputs[0];
  const std::string& file_path = args.inputs[1];
  std::string font_bytes, text;
  if (!ReadInputBytes(font_path, font_bytes) || !ReadExportText(file_path, text)) return kExitBad;
  if (LooksSwapped(font_bytes, text))
    return Fail("check takes FONT.chr first, then FILE: " + NameOf(font_path) + " and " + NameOf(file_path) +
                " look swapped (check " + NameOf(file_path) + " " + NameOf(font_path) + ")");
  Font font, exported;
  bool own = false;
  if (args.format->checks_by_character && !ReadExportedFont(args, font, own)) return kExitBad;
  if (own) {
    // A format of the source's own font against the font as export takes
    // it, by character: each glyph numbered by its first character, every
    // character compared.
    ConvertArgs by_character = args;
    by_character.export_options.by_character = true;
    if (!ParseExportText(file_path, text, by_character, exported, font.cell)) return kExitBad;
    for (Font* each : {&font, &exported}) {
      for (Glyph& glyph : each->glyphs)
        glyph.code = glyph.characters.empty() ? -1 : *std::min_element(glyph.characters.begin(), glyph.characters.end());
      SortByCode(*each);
    }
    by_character.export_options.first = 0;
    by_character.export_options.last = 0;
    for (const Font* each : {&font, &exported})
      for (const Glyph& glyph : each->glyphs)
        if (glyph.code >= 0) by_character.export_options.last = std::max(by_character.export_options.last, static_cast<int>(glyph.code));
    return CompareWithExport(by_character, font, exported, text);
  }
  // An export that states no cell is read in the font's.
  if (!CodeIndexedInputOfBytes(args, std::move(font_bytes), font) ||
      !ParseExportText(file_path, text, args, exported, font.cell))
    return kExitBad;
  return CompareWithExport(args, font, exported, text);
}
