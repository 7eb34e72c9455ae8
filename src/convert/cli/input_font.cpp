#include "convert/cli/input_font.h"

#include <algorithm>
#include <filesystem>

#include "common/message_words.h"
#include "common/utf8_decode.h"
#include "convert/cli/character_options.h"
#include "convert/cli/commands.h"
#include "convert/cli/io.h"
#include "convert/cli/two_sheet_options.h"
#include "convert/edges/gzip.h"
#include "convert/exports/file_kinds.h"
#include "convert/fonts/bdf_font.h"
#include "convert/fonts/psf_font.h"
#include "files/font_file.h"
#include "files/input_file.h"

namespace {

// Far beyond the largest font collections (a CJK .ttc is about 20 MB).
constexpr size_t kMaxSourceBytes = 128 << 20;
// The most glyphs the Linux console loads from a console font.
constexpr size_t kConsoleGlyphs = 512;

SourceRequest RequestOf(const ConvertArgs& args, const std::vector<uint32_t>* only) {
  SourceRequest request;
  if (Given(args, "--cell")) request.cell = args.cell;
  request.place = args.place_baseline ? CellPlace::kBaseline : CellPlace::kTop;
  request.clip = args.clip;
  request.size = args.size;
  request.face = args.face;
  request.format = args.format;
  request.export_options = args.export_options;
  request.characters = &args.characters;
  request.only_codes = only;
  return request;
}

// The .chr as ReadFont reads it, and the upper sheet's.
bool ReadChrInput(const ConvertArgs& args, std::string bytes, Font& font) {
  TwoSheets sheets;
  if (!FontFromBytes(args.inputs[0], std::move(bytes), sheets.lower)) return false;
  if (!args.upper.empty() && !ReadFont(args.upper, sheets.upper)) return false;
  font = FontOfSheets(sheets, CodeCount(args), args.characters);
  return true;
}

}  // namespace

bool ReadInputBytes(const std::string& path, std::string& bytes) { return ReadWithin(path, kMaxSourceBytes, bytes); }

bool ReadInputFont(const ConvertArgs& args, Font& font, const FontSourceInfo** source_read,
                   const std::vector<uint32_t>* only) {
  std::string bytes;
  return ReadInputBytes(args.inputs[0], bytes) && InputFontOfBytes(args, std::move(bytes), font, source_read, only);
}

std::vector<uint32_t> CharactersOfText(std::string_view text) {
  std::vector<uint32_t> characters;
  for (size_t at = 0; at < text.size();) {
    uint32_t character = 0;
    if (!DecodeUtf8(text, at, character)) ++at;  // the text's reader names the byte
    else characters.push_back(character);
  }
  std::sort(characters.begin(), characters.end());
  characters.erase(std::unique(characters.begin(), characters.end()), characters.end());
  return characters;
}

namespace {

// The source the input is: gzip data is read as what it holds, unpacked into
// `bytes` for a source that takes it so (FreeType unpacks a .pcf.gz itself).
const FontSourceInfo& SourceOfInput(std::string& bytes) {
  if (IsGzipped(bytes)) {
    std::string plain, problem;
    const FontSourceInfo* inner = Gunzip(bytes, kMaxSourceBytes, plain, problem) ? SourceByMagic(plain, false) : nullptr;
    if (inner != nullptr && inner->gzip) bytes = std::move(plain);
    if (inner != nullptr && (inner->gzip || inner->kind == FontSourceKind::kFreeType)) return *inner;
  }
  return SourceOfBytes(bytes);
}

// Whether the outputs indexed by code take the source's glyphs by the
// character of each code (--charset or --map for a BDF or FreeType font,
// --by-character for a console font) rather than by its codes.
bool ByCharacterOf(const ConvertArgs& args, const FontSourceInfo& source) {
  return (source.by_character && ByCharacters(args)) || (source.kind == FontSourceKind::kPsf && args.by_character);
}

}  // namespace

bool InputFontOfBytes(const ConvertArgs& args, std::string bytes, Font& font, const FontSourceInfo** source_read,
                      const std::vector<uint32_t>* only) {
  const std::string& path = args.inputs[0];
  const FontSourceInfo* source = &SourceOfInput(bytes);
  if (source_read != nullptr) *source_read = source;
  if (!args.upper.empty() && source->kind != FontSourceKind::kChr) {
    Fail("--upper adds the upper sheet of a .chr; " + NameOf(path) + " is " + std::string(source->name) +
         " of its own codes");
    return false;
  }
  if (source->read == nullptr) {
    Fail(DescribeWrongFile(NameOf(path), *WrongFileKind(bytes)));
    return false;
  }
  SourceOutcome outcome;
  const SourceRequest request = RequestOf(args, only);
  // A .chr is read as every command has read it; then only --cell's placement is left.
  const bool read = source->kind == FontSourceKind::kChr
                        ? ReadChrInput(args, std::move(bytes), font) && PlaceInCell(request, font, outcome)
                        : source->read(bytes, request, font, outcome);
  if (!read && !outcome.problem.empty()) Fail(NameOf(path) + outcome.problem);
  if (!read) return false;
  for (const std::string& note : outcome.notes) Note(NameOf(path) + ": " + note);
  return true;
}

Font CodeIndexedFont(const ConvertArgs& args, const Font& font, const FontSourceInfo& source, int count,
                     std::bitset<256>& found) {
  const bool by_character = ByCharacterOf(args, source);
  Font coded = FontLike(font);
  found.reset();
  if (!by_character) {
    for (const Glyph& glyph : font.glyphs)
      if (glyph.code >= 0 && glyph.code < count) {
        coded.glyphs.push_back(glyph);
        found.set(static_cast<size_t>(glyph.code));
      }
    return coded;
  }
  const std::vector<CharacterGlyph> index = CharacterIndex(font);
  for (int code = 0; code < count; ++code) {
    const int32_t character = args.characters[static_cast<size_t>(code)];
    const Glyph* glyph = character == kNoCharacter ? nullptr : GlyphOfCharacter(index, static_cast<uint32_t>(character));
    if (glyph == nullptr) continue;
    Glyph taken = *glyph;
    taken.code = code;
    taken.characters = {static_cast<uint32_t>(character)};
    coded.glyphs.push_back(std::move(taken));
    found.set(static_cast<size_t>(code));
  }
  return coded;
}

void PadChrCodes(const ConvertArgs& args, Font& font) {
  if (font.cell != CellSize{}) return;
  for (int64_t code = static_cast<int64_t>(font.glyphs.size()); code < kTwoSheetCodes; ++code) {
    Glyph glyph = EmptyGlyph(font.cell, code);
    const int32_t character = args.characters[static_cast<size_t>(code)];
    if (character != kNoCharacter) glyph.characters.push_back(static_cast<uint32_t>(character));
    font.glyphs.push_back(std::move(glyph));
  }
}

bool ReadCodeIndexedInput(const ConvertArgs& args, Font& font) {
  std::string bytes;
  return ReadInputBytes(args.inputs[0], bytes) && CodeIndexedInputOfBytes(args, std::move(bytes), font);
}

bool CodeIndexedInputOfBytes(const ConvertArgs& args, std::string bytes, Font& font) {
  // A font FreeType draws is drawn in the codes these outputs take alone.
  std::vector<uint32_t> codes;
  for (int code = 0; code < kTwoSheetCodes; ++code) {
    const int32_t character = args.characters[static_cast<size_t>(code)];
    if (!ByCharacters(args)) codes.push_back(static_cast<uint32_t>(code));
    else if (character != kNoCharacter) codes.push_back(static_cast<uint32_t>(character));
  }
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  Font read;
  const FontSourceInfo* source = nullptr;
  if (!InputFontOfBytes(args, std::move(bytes), read, &source, &codes)) return false;
  const bool chr = source->kind == FontSourceKind::kChr;
  std::bitset<256> found;
  // A .chr's codes are its sheets': 0..127, or 0..255 with --upper.
  font = CodeIndexedFont(args, read, *source, chr ? CodeCount(args) : kTwoSheetCodes, found);
  if (ByCharacterOf(args, *source)) {
    for (int code = CodeCount(args); code < kTwoSheetCodes; ++code) found.set(static_cast<size_t>(code));
    const std::string missing = MissingCodes(args, found);
    if (!missing.empty()) Note(NameOf(args.inputs[0]) + ": missing: " + missing + " (left empty)");
  }
  return true;
}

bool WritesFontByName(const ConvertArgs& args) {
  return EndsIn(args.output, ".psf") || EndsIn(args.output, ".psf.gz") || EndsIn(args.output, ".bdf");
}

// The family of a BDF: --family, or the input's name without its extensions.
std::string FamilyOf(const ConvertArgs& args) {
  if (Given(args, "--family")) return args.family;
  if (args.inputs.empty() || args.inputs[0] == "-") return "";
  std::filesystem::path name = std::filesystem::path(args.inputs[0]).filename();
  if (name.extension() == ".gz") name = name.stem();
  // A long file name gives the first bytes of its stem, as many as the font's name holds.
  return name.stem().string().substr(0, kMaxBdfFamily);
}

int WritePsfOutput(const ConvertArgs& args, const Font& font) {
  std::string psf;
  PsfWriteFacts facts;
  switch (WritePsfFont(font, args.psf1 ? PsfVersion::kPsf1 : PsfVersion::kPsf2, psf, facts)) {
    case PsfWriteError::kNone: break;
    case PsfWriteError::kPsf1Width:
      return Fail("--psf1: PSF1 holds glyphs 8 pixels wide, and these are " + CellWords(font.cell) +
                  ": write PSF2 (without --psf1), or --cell 8x" + std::to_string(font.cell.height) + " --clip");
    case PsfWriteError::kPsf1Glyphs:
      return Fail("--psf1: PSF1 holds 256 or 512 glyphs, and the font has " + std::to_string(facts.glyphs) +
                  ": write PSF2 (without --psf1)");
    case PsfWriteError::kPsf1Character:
      return Fail("--psf1: the character " + CharacterName(facts.character) + " of code " +
                  GlyphNumber(facts.code) + " lies beyond U+FFFD, which a PSF1 table cannot hold: write PSF2");
  }
  // A valid PSF2 of any count, but not what a console loads.
  if (facts.glyphs > kConsoleGlyphs)
    Note(NameOf(args.output) + ": " + std::to_string(facts.glyphs) + " glyphs: the Linux console loads at most " +
         std::to_string(kConsoleGlyphs));
  if (!EndsIn(args.output, ".gz")) return WriteOutput(args.output, psf);
  std::string compressed, problem;
  if (!Gzip(psf, compressed, problem)) return Fail("cannot compress " + NameOf(args.output) + ": " + problem);
  return WriteOutput(args.output, compressed);
}

int WriteFontByName(const ConvertArgs& args, Font font) {
  // A .chr's selection is WriteTwoSheets'.
  if (WritesFontByName(args) && !SelectInFont(args, args.inputs[0], font)) return kExitBad;
  if (EndsIn(args.output, ".bdf")) return WriteOutput(args.output, WriteBdfFont(font, FamilyOf(args)));
  if (EndsIn(args.output, ".psf") || EndsIn(args.output, ".psf.gz")) return WritePsfOutput(args, font);
  if (font.cell != CellSize{})
    return Fail(NameOf(args.output) + ": a .chr holds 8 x 8 glyphs, and the font's are " + CellWords(font.cell) +
                ": name a .psf or .bdf output, or put them into the cell with --cell 8x8 --clip");
  TwoSheets sheets;
  SheetsOfFont(font, sheets);
  return WriteTwoSheets(args, sheets);
}

int WriteSheetsByName(const ConvertArgs& args, const TwoSheets& sheets) {
  if (!WritesFontByName(args)) return WriteTwoSheets(args, sheets);
  return WriteFontByName(args, FontOfSheets(sheets, CodeCount(args), args.characters));
}

int FontOutByName(const ConvertArgs& args, FontSourceKind kind, int (*run_sheets)(const ConvertArgs& args)) {
  if (!WritesFontByName(args) && !Given(args, "--cell")) return run_sheets(args);
  std::string bytes;
  if (!ReadInputBytes(args.inputs[0], bytes)) return kExitBad;
  const FontSourceKind found = SourceOfInput(bytes).kind;
  if (found != kind && !(kind == FontSourceKind::kFreeType && found == FontSourceKind::kBdf)) return run_sheets(args);
  // A .chr (--cell given) takes the font by code, as the command's own way does.
  Font font;
  const bool read = WritesFontByName(args) ? FontToSelectOfBytes(args, std::move(bytes), font, nullptr)
                                           : CodeIndexedInputOfBytes(args, std::move(bytes), font);
  return read ? WriteFontByName(args, font) : kExitBad;
}

Font WithCharacters(const ConvertArgs& args, Font font) {
  AddCodeCharacters(font, args.characters);
  return font;
}
