#include "convert/fonts/font_source_table.h"

#include <span>

#include "common/message_words.h"
#include "convert/edges/font_faces.h"
#include "convert/exports/export_hints.h"
#include "convert/exports/u8g2_font.h"
#include "convert/fonts/bdf_font.h"
#include "convert/fonts/drawn_font.h"
#include "convert/fonts/psf_font.h"
#include "files/font_file.h"

bool PlaceInCell(const SourceRequest& request, Font& font, SourceOutcome& outcome) {
  if (request.cell.width == 0 || request.cell == font.cell) return true;
  if (!FontFits(static_cast<int64_t>(font.glyphs.size()), request.cell)) {
    outcome.problem = ": in the cell of --cell " + FontTooLargeWords(static_cast<int64_t>(font.glyphs.size()), request.cell);
    return false;
  }
  CellFit fit;
  fit.cell = request.cell;
  fit.place = request.place;
  fit.clip = request.clip;
  Font placed = PlaceFont(font, fit);
  if (fit.first_outside >= 0 && !fit.clip) {
    outcome.problem = ": " + GlyphCodeWords(fit.first_outside) + " has ink outside the " + CellWords(fit.cell) +
                      " cell placed " + CellPlaceWords(fit.place, fit.cell) + " (" +
                      Plural(static_cast<int64_t>(fit.cut_codes.size()), "glyph does", "glyphs do") +
                      "); the font is " + CellWords(font.cell) + ": a larger --cell, or --clip keeps what falls inside";
    return false;
  }
  if (!fit.cut_codes.empty()) outcome.notes.push_back(ClippedWords(fit));
  font = std::move(placed);
  return true;
}

namespace {

bool ReadChr(std::string_view bytes, const SourceRequest& request, Font& font, SourceOutcome& outcome) {
  TwoSheets sheets;
  DecodeFont(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), sheets.lower);
  font = FontOfSheets(sheets, kGlyphCount, request.characters != nullptr ? *request.characters : Latin1Codes());
  return PlaceInCell(request, font, outcome);
}

bool ReadExportSource(std::string_view bytes, const SourceRequest& request, Font& font, SourceOutcome& outcome) {
  const FormatInfo& format = request.format != nullptr ? *request.format : ExportFormats()[0];
  const std::optional<ExportReading> reading = FindExportReading(bytes, format, request.export_options);
  if (!reading) {
    outcome.problem = ": no export of ours reads it; import with its --format, --layout and --range says why";
    return false;
  }
  // Read at the export's own cell: through the editor's sheets a glyph
  // larger than 8 x 8 would be cut.
  ExportParseError error;
  if (!ReadExport(*reading->format, bytes, reading->options, font, error)) {
    outcome.problem = (error.line > 0 ? ":" : ": ") + DescribeExportError(error);
    return false;
  }
  AddCodeCharacters(font, request.characters != nullptr ? *request.characters : Latin1Codes());
  if (font.cell == CellSize{}) font.ascent = kGlyphPixels - 1;  // the editor's baseline, as a .chr's
  return PlaceInCell(request, font, outcome);
}

bool ReadPsfSource(std::string_view bytes, const SourceRequest& request, Font& font, SourceOutcome& outcome) {
  PsfFacts facts;
  const PsfError error =
      ReadPsfWholeFont(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), font, facts);
  if (error != PsfError::kNone) {
    outcome.problem = ": " + DescribePsfError(error, facts);
    return false;
  }
  return PlaceInCell(request, font, outcome);
}

bool ReadBdfSource(std::string_view bytes, const SourceRequest& request, Font& font, SourceOutcome& outcome) {
  BdfWhole whole;
  whole.cell = request.cell;
  whole.place = request.place;
  whole.clip = request.clip;
  BdfFacts facts;
  if (!ReadBdfWholeFont(bytes, whole, font, facts)) {
    const bool at_line = facts.error != BdfError::kTooLarge && facts.error != BdfError::kCellTooLarge;
    outcome.problem = (at_line ? ":" + std::to_string(facts.line) : std::string()) + ": " +
                      DescribeBdfError(facts, request.place);
    if (facts.error == BdfError::kTooLarge)
      outcome.problem += "; --cell WxH gives a larger cell, and --clip cuts what falls outside it";
    return false;
  }
  const std::string note = DescribeBdfNote(facts, request.place);
  if (!note.empty()) outcome.notes.push_back(note);
  return true;
}

bool ReadFreeTypeSource(std::string_view bytes, const SourceRequest& request, Font& font, SourceOutcome& outcome) {
  std::vector<FontFaceFacts> faces;
  int64_t count = 0;
  std::string problem;
  if (!ReadFontFaces(bytes, request.face, 1, faces, count, problem)) {
    outcome.problem = ": " + problem;
    return false;
  }
  if (faces.empty()) {
    if (!ReadFontFaces(bytes, 0, kFacesListed, faces, count, problem)) {
      outcome.problem = ": " + problem;
      return false;
    }
    outcome.problem = ": --face " + std::to_string(request.face) + ": the file has " + Plural(count, "face", "faces") +
                      ": " + FaceList(faces, count);
    return false;
  }
  const FontFaceFacts& face = faces[0];
  if (face.glyph_count == 0) {
    outcome.problem = ": the face has no glyphs";
    return false;
  }
  FontSize size;
  const FontSizeError size_error = ChooseFontSize(face, request.size, size);
  if (size_error != FontSizeError::kNone) {
    outcome.problem = ": " + DescribeFontSizeError(size_error, face, request.size);
    return false;
  }
  FontWholeGlyphs glyphs;
  const CellSize wanted = request.cell.width > 0 ? request.cell : CellSize{0, 0};
  if (!RenderWholeFont(bytes, request.face, size.strike, size.ppem, CellOf(request.place, wanted), request.only_codes,
                       kMaxFontPixels, kMaxFontGlyphs, glyphs, problem)) {
    outcome.problem = ": " + problem;
    return false;
  }
  CellFit fit;
  fit.cell = {glyphs.cell_width, glyphs.cell_height};
  fit.place = request.place;
  fit.clip = request.clip;
  if (!IsCellSize(fit.cell)) {
    outcome.problem = ": at " + SizeWords(size) + " its cell would be " + CellWords(fit.cell) +
                      " pixels: a cell is 1 to " + std::to_string(kMaxCellPixels) +
                      " each way; a smaller --size, or --cell WxH";
    return false;
  }
  if (glyphs.too_many_pixels) {
    outcome.problem = ": at " + SizeWords(size) + " the glyphs' boxes take more than " +
                      std::to_string(kMaxFontPixels) + " pixels in all, far beyond any cell; a smaller --size";
    return false;
  }
  if (!FontFits(glyphs.codes, fit.cell)) {
    outcome.problem = ": at " + SizeWords(size) + " the font is too large to hold: " +
                      FontTooLargeWords(glyphs.codes, fit.cell) + "; a smaller --size, or --cell WxH";
    return false;
  }
  Font placed = PlaceWholeFont(glyphs, fit);
  if (fit.first_outside >= 0 && !fit.clip) {
    outcome.problem = ": " + DescribeWholeFontOutside(fit, size);
    return false;
  }
  if (!glyphs.charmap.empty())
    outcome.notes.push_back("no Unicode charmap: its codes are those of its charmap, " + glyphs.charmap);
  if (!fit.cut_codes.empty()) outcome.notes.push_back(ClippedWords(fit));
  font = std::move(placed);
  return true;
}

// Its one font (a file of several is refused naming them), at its own cell.
bool ReadU8g2FontSource(std::string_view bytes, const SourceRequest& request, Font& font, SourceOutcome& outcome) {
  U8g2Facts facts;
  std::string name;
  return ReadU8g2Source(bytes, "", font, facts, name, outcome.problem) && PlaceInCell(request, font, outcome);
}

constexpr SourceMagic kPictureMagics[] = {{"\x89PNG\r\n\x1a\n", "a PNG image"}};
constexpr SourceMagic kBdfMagics[] = {{"STARTFONT ", "a BDF font"}};
constexpr SourceMagic kPsfMagics[] = {
    {"\x72\xb5\x4a\x86", "a PSF2 console font"},
    {"\x36\x04", "a PSF1 console font", false},
};
constexpr SourceMagic kFreeTypeMagics[] = {
    {std::string_view("\x00\x01\x00\x00", 4), "a TrueType font", false},
    {"true", "a TrueType font"},
    {"OTTO", "an OpenType font"},
    {"ttcf", "a TrueType font collection"},
    {"wOFF", "a WOFF font"},
    {"wOF2", "a WOFF2 font"},
    {"\x01" "fcp", "a PCF font"},
    {"MZ", "a Windows FON font (or another Windows program)", false},
    {std::string_view("\x00\x02", 2), "a Windows FNT font", false},
    {std::string_view("\x00\x03", 2), "a Windows FNT font", false},
    {"typ1", "a TrueType font"},
    {"%!PS-AdobeFont", "a PostScript Type 1 font"},
    {"\x80\x01", "a PostScript Type 1 font (PFB)", false},
};

constexpr FontSourceInfo kSources[] = {
    {FontSourceKind::kPicture, "a PNG image", kPictureMagics, nullptr, "--threshold", "from-png"},
    {FontSourceKind::kBdf, "a BDF font", kBdfMagics, ReadBdfSource, "--cell --place --clip", "from-bdf", true, true},
    {FontSourceKind::kPsf, "a PSF console font", kPsfMagics, ReadPsfSource, "--cell --place --clip --by-character",
     "from-psf", false, true},
    {FontSourceKind::kFreeType, "a font FreeType reads", kFreeTypeMagics, ReadFreeTypeSource,
     "--size --face --cell --place --clip", "from-font", true},
    {FontSourceKind::kU8g2, "a C file of u8g2 fonts", {}, ReadU8g2FontSource, "--cell --place --clip", "to-bdf",
     true},
    {FontSourceKind::kExport, "an export of glimmerdot-convert", {}, ReadExportSource,
     "--cell --place --clip", "import"},
    {FontSourceKind::kChr, "a font file (.chr)", {}, ReadChr, "--upper --cell --place --clip", "export"},
};

}  // namespace

std::span<const FontSourceInfo> FontSources() { return kSources; }

const FontSourceInfo& FontSourceOf(FontSourceKind kind) {
  for (const FontSourceInfo& source : kSources)
    if (source.kind == kind) return source;
  return kSources[std::size(kSources) - 1];
}

bool IsOwnFont(const FontSourceInfo& source) {
  return source.kind != FontSourceKind::kChr && source.kind != FontSourceKind::kExport;
}

const FontSourceInfo* SourceByMagic(std::string_view bytes, bool font_sized, const SourceMagic** magic) {
  for (const FontSourceInfo& source : kSources)
    for (const SourceMagic& row : source.magics)
      if (bytes.starts_with(row.bytes) && (row.any_size || !font_sized)) {
        if (magic != nullptr) *magic = &row;
        return &source;
      }
  return nullptr;
}

const FontSourceInfo& SourceOfBytes(std::string_view bytes) {
  if (const FontSourceInfo* source = SourceByMagic(bytes, bytes.size() == kSheetSize)) return *source;
  if (IsTextInput(bytes) && DeclaresU8g2Font(bytes)) return FontSourceOf(FontSourceKind::kU8g2);
  if (IsTextInput(bytes) && FindExportReading(bytes, ExportFormats()[0], ExportOptions()))
    return FontSourceOf(FontSourceKind::kExport);
  return FontSourceOf(FontSourceKind::kChr);
}
