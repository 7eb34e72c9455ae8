#include "convert/exports/export_formats.h"


#include "common/table_rows.h"
#include "convert/edges/charset_iconv.h"
#include "convert/exports/bin_format.h"
#include "convert/exports/c_header.h"
#include "convert/exports/gfx_font.h"
#include "convert/exports/lvgl_binfont.h"
#include "convert/exports/lvgl_font.h"
#include "convert/exports/micropython_font.h"
#include "convert/exports/u8g2_export.h"

namespace {

// gpasm's default radix is hexadecimal: decimal values say so.
constexpr AsmConstant kGpasmConstant = {"", " equ ", "D'", "'"};

constexpr FormatInfo kFormats[] = {
    // The editor's own Export: gpasm and MPASM turn each line into RETLW words.
    {.name = "dt", .consumer = "gpasm and MPASM: \"  dt  \" lines (the editor's Export)",
     .dialect = {"  dt  ", HexStyle::kC, 16, " ; ", "", kGpasmConstant, false}},
    {.name = "retlw", .consumer = "pic-as and gpasm: \"  retlw\" lines, one a byte",
     .dialect = {"  retlw ", HexStyle::kC, 1, " ; ", "", kGpasmConstant, false}},
    {.name = "db", .consumer = "PIC18 table reads (one byte of flash a byte), gpasm: \"  db\" lines",
     .dialect = {"  db  ", HexStyle::kC, 16, " ; ", "", kGpasmConstant, true}},
    {.name = "gas", .consumer = "GNU as, avr-as, arm-none-eabi-as: \".byte 0x7C\" lines",
     .dialect = {"  .byte ", HexStyle::kC, 16, " /* ", " */", {".equ ", ", ", "", ""}, false}},
    {.name = "avra", .consumer = "avrasm2-compatible AVR assemblers (avra): \".db 0x7C\" lines",
     .dialect = {"  .db ", HexStyle::kC, 16, " ; ", "", {".equ ", " = ", "", ""}, true}},
    {.name = "ca65", .consumer = "cc65's ca65 (6502): \".byte $7C\" lines",
     .dialect = {"  .byte ", HexStyle::kDollar, 16, " ; ", "", {"", " = ", "", ""}, false}},
    {.name = "intel", .consumer = "Intel-syntax Z80/8080 assemblers (pasmo, z80asm): \"DB 07CH\" lines",
     // z80asm refuses an EQU label without its colon.
     .dialect = {"  DB ", HexStyle::kIntel, 16, " ; ", "", {"", ": EQU ", "", ""}, false}},
    {.name = "c", .consumer = "any C99 compiler: const uint8_t font[COUNT][BYTES] (8 at 8 x 8)",
     .shape = CShape::kGlyphArray,
     .header = CArrayHeader<CShape::kGlyphArray>},
    {.name = "bin", .consumer = "raw bytes, a glyph's after another's (8 at 8 x 8), for incbin or objcopy", .text = false,
     .write = WriteBin, .read = ReadBin},
    {.name = "h", .consumer = "the declarations of the c array, for a font used from several C files",
     .glyphs = false, .write = WriteCHeader, .header = CHeaderLine},
    {.name = "u8x8", .consumer = "u8g2's u8x8 font format as a C array (columns only; in flash on AVR)",
     .layouts = "columns", .shape = CShape::kU8x8,
     .header = CArrayHeader<CShape::kU8x8>},
    {.name = "glcdfont",
     .consumer = "the classic 5 x 8 display font as a C array: 5 bytes a glyph,\n"
                 "all 256 glyphs (columns only; in flash on AVR)",
     .layouts = "columns", .fixed_range = "its readers index font[c * 5] for every byte c, 0 to 255, with no first code",
     .shape = CShape::kGlcdfont,
     .limit = {"pixel columns 0 to 4 only", "pixels in columns 5 to 7", GlyphsWiderThanFive,
               {kGlyphPixels, kGlyphPixels}, "5 x 8 glyphs"},
     .header = CArrayHeader<CShape::kGlcdfont>},
    {.name = "gfx",
     .consumer = "Adafruit GFX proportional fonts: a GFXfont in PROGMEM, each glyph\n"
                 "cut to its ink (rows only; glyphs 32 to 126 by default)",
     .layouts = "rows", .first = 32, .last = 126, .write = WriteGfx, .read = ReadGfx,
     .limit = {"x and y offsets of -128 to 127, advances to 255 and bitmap offsets to 65535 only",
               "a value beyond them", GfxGlyphsBeyondFields},
     .advances = true, .header = GfxHeaderLine},
    {.name = "micropython",
     .consumer = "a MicroPython font module for its display drivers and Writer\n"
                 "(columns, rows or rows-lsb)",
     .layouts = "columns rows rows-lsb", .write = WriteMicroPython, .read = ReadMicroPython,
     .header = MicroPythonHeaderLine, .by_character = true, .checks_by_character = true},
    {.name = "u8g2",
     .consumer = "u8g2's own font format, for u8g2.setFont and drawUTF8: a compressed\n"
                 "C string in flash, each glyph by its character (--box t, h, m or 8;\n"
                 "codes 32 on by default, to 255 with the upper sheet)",
     .layouts = "rows", .first = 32, .last = 255, .write = WriteU8g2Export, .read = ReadU8g2Export,
     .limit = {"", "", nullptr, {kMaxCellPixels, kMaxCellPixels}, "", U8g2ExportRefusal},
     .header = U8g2HeaderLine, .by_character = true, .checks_by_character = true, .boxes = true},
    {.name = "lvgl",
     .consumer = "LVGL 9 (8 with --lvgl 8): a C file defining const lv_font_t NAME,\n"
                 "glyphs found by character, cut to their ink, 1 bit a pixel (rows only)",
     .layouts = "rows", .write = WriteLvgl, .read = ReadLvgl, .limit = {"", "", nullptr, {kMaxCellPixels, kMaxCellPixels}, "", LvglRefusal},
     .advances = true, .by_character = true, .checks_by_character = true, .versions = true},
    {.name = "lvgl-bin",
     .consumer = "LVGL's binary font, for lv_binfont_create (LVGL 9) and lv_font_load (8)\n"
                 "from a file system (rows only)",
     .layouts = "rows", .text = false, .write = WriteLvglBinExport, .read = ReadLvglBinExport,
     .limit = {"", "", nullptr, {kMaxCellPixels, kMaxCellPixels}, "", LvglRefusal}, .advances = true,
     .by_character = true, .checks_by_character = true},
};

bool IsAsmTable(const FormatInfo& format) { return !format.dialect.directive.empty(); }

// The number after `key` in a header, from `from` on: a code, a side of a
// cell, or its other small numbers, all below 256.
std::optional<int> HeaderNumber(std::string_view line, std::string_view key, size_t from = 0) {
  return NumberAfter(line, key, kTwoSheetCodes - 1, from);
}

// "NAME: W x H pixel glyphs": the cell a header names.
std::optional<CellSize> HeaderCell(std::string_view line) {
  const size_t glyphs = line.find(" pixel glyphs ");
  if (glyphs == std::string_view::npos) return std::nullopt;
  const size_t cross = line.rfind(" x ", glyphs);
  const size_t start = cross == std::string_view::npos ? cross : line.find_last_not_of("0123456789", cross - 1);
  if (start == std::string_view::npos) return std::nullopt;
  const std::optional<int> width = HeaderNumber(line, " ", start);
  const std::optional<int> height = HeaderNumber(line, " x ", cross);
  if (!width || !height || *width < 1 || *height < 1 || *width > kMaxCellPixels || *height > kMaxCellPixels)
    return std::nullopt;
  return CellSize{*width, *height};
}

}  // namespace

std::span<const FormatInfo> ExportFormats() { return kFormats; }

const FormatInfo* FindFormat(std::string_view name) { return FindRow(ExportFormats(), name); }

std::string FormatNames() { return RowNames(ExportFormats()); }

bool IsTextInput(std::string_view bytes) {
  for (char c : bytes)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\r' && c != '\t' && c != '\f') return false;
  return true;
}

bool TakesLayout(const FormatInfo& format, GlyphLayout layout) {
  return format.layouts.empty() || ListsWord(format.layouts, LayoutName(layout));
}

bool TakesSeveralLayouts(const FormatInfo& format) {
  return format.layouts.empty() || format.layouts.find(' ') != std::string_view::npos;
}

GlyphLayout DefaultLayout(const FormatInfo& format) {
  if (format.layouts.empty()) return GlyphLayout::kColumns;
  return FindLayout(format.layouts.substr(0, format.layouts.find(' ')))->layout;
}

std::string WriteExport(const FormatInfo& format, const Font& font, const ExportOptions& options) {
  if (IsAsmTable(format)) return WriteAsmTable(font, options, format.dialect);
  if (format.shape != CShape::kNone) return WriteCArray(font, options, format.shape);
  return format.write(font, options);
}

bool ReadExport(const FormatInfo& format, std::string_view file, const ExportOptions& options, Font& font,
                ExportParseError& error) {
  if (IsAsmTable(format)) return ReadAsmTable(file, options, format.dialect, font, error);
  if (format.shape != CShape::kNone) return ReadCArray(file, options, format.shape, font, error);
  if (format.read == nullptr) {
    error = {};
    error.kind = ExportError::kNoGlyphs;
    return false;
  }
  return format.read(file, options, font, error);
}

std::string CellRefusal(const FormatInfo& format, CellSize cell, GlyphLayout layout) {
  if (cell.width > format.limit.cell.width || cell.height > format.limit.cell.height)
    return std::string(format.limit.cell_words);
  if (format.dialect.pads_odd_lines && BitmapBytes(layout, cell.width, cell.height) % 2 != 0)
    return "glyphs of an even count of bytes, as it pads a line of an odd count to a whole program word";
  return "";
}

bool HoldsCell(const FormatInfo& format, CellSize cell, GlyphLayout layout) {
  return CellRefusal(format, cell, layout).empty();
}

std::optional<ExportOptions> HeaderOptions(const FormatInfo& format, std::string_view text,
                                           const ExportOptions& given) {
  if (format.header == nullptr) return std::nullopt;
  const std::string_view line = text.substr(0, text.find('\n'));
  // What each word of a header would say, taken from the line; the writer
  // then says whether the line is its own.
  ExportOptions options = given;
  options.layout = TakesLayout(format, given.layout) ? given.layout : DefaultLayout(format);
  for (std::string_view open : {"/* ", "# "})
    if (line.starts_with(open)) {
      TextReader reader(line.substr(open.size()));
      options.name = reader.TakeIdentifier();
    }
  const std::optional<CellSize> cell = HeaderCell(line);
  const std::optional<int> first = HeaderNumber(line, " pixel glyphs ");
  const std::optional<int> last = HeaderNumber(line, " to ", line.find(" pixel glyphs "));
  if (!cell || !first || !last || *last < *first) return std::nullopt;
  options.cell = *cell;
  options.first = *first;
  options.last = *last;
  if (const size_t at = line.find(", layout "); at != std::string_view::npos) {
    const std::string_view word = line.substr(at + 9, line.find_first_of(",;", at + 9) - (at + 9));
    if (const LayoutInfo* layout = FindLayout(word)) options.layout = layout->layout;
  }
  options.spacing = HeaderNumber(line, " spacing ").value_or(given.spacing);
  options.space_width = HeaderNumber(line, " space width ").value_or(given.space_width);
  options.monospace = HeaderNumber(line, " every advance ").has_value();
  // The code page it names, by whose characters a module by character is read.
  options.charset.clear();
  if (const size_t at = line.find(kCodePageWord); at != std::string_view::npos) {
    const size_t start = at + kCodePageWord.size();
    options.charset = line.substr(start, line.find(';', start) - start);
    if (CodePageCodes(options.charset, options.characters) != CharsetResult::kOk) return std::nullopt;
  }
  options.by_code_character = format.by_character && line.find(" by character,") != std::string_view::npos;
  // The font's side of the line: its cell, ascent and own advances.
  Font font;
  font.cell = *cell;
  font.ascent = HeaderNumber(line, ", ascent ").value_or(kGlyphPixels - 1);
  font.own_advances = line.find(" the font's own advances;") != std::string_view::npos;
  font.origin = PenColumnOf(line);
  if (font.ascent > font.cell.height || format.header(font, options) != line) return std::nullopt;
  return options;
}

std::vector<int> UnwritableGlyphs(const FormatInfo& format, const Font& font, const ExportOptions& options) {
  if (format.limit.unwritable == nullptr) return {};
  return format.limit.unwritable(font, options);
}

std::string FieldRefusal(const FormatInfo& format, const Font& font, const ExportOptions& options) {
  return format.limit.refusal == nullptr ? "" : format.limit.refusal(font, options);
}

std::string WriteExport(const FormatInfo& format, const TwoSheets& font, const ExportOptions& options) {
  return WriteExport(format, FontOfSheets(font, kTwoSheetCodes, options.characters), options);
}

bool ReadExport(const FormatInfo& format, std::string_view file, const ExportOptions& options, TwoSheets& font,
                ExportParseError& error) {
  Font read;
  if (!ReadExport(format, file, options, read, error)) return false;
  font = {};
  SheetsOfFont(read, font);
  return true;
}

std::string WriteExport(const FormatInfo& format, const GlyphSheet& sheet, const ExportOptions& options) {
  return WriteExport(format, TwoSheets{sheet, {}}, options);
}

bool ReadExport(const FormatInfo& format, std::string_view file, const ExportOptions& options,
                GlyphSheet& sheet, ExportParseError& error) {
  TwoSheets font;
  if (!ReadExport(format, file, options, font, error)) return false;
  sheet = font.lower;
  return true;
}
