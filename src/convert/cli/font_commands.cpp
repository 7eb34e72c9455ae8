// from-psf, from-bdf and to-bdf: whole fonts of other programs in and out.
#include <cstdio>
#include <span>

#include "convert/cli/character_options.h"
#include "convert/cli/handlers.h"
#include "convert/cli/input_font.h"
#include "convert/cli/io.h"
#include "convert/cli/two_sheet_options.h"
#include "convert/fonts/bdf_font.h"
#include "convert/fonts/psf_font.h"

namespace {

// Far beyond any console font, compressed or not.
constexpr size_t kMaxPsfBytes = 16 << 20;
// Far beyond the largest BDF fonts (all of Unicode's planes in bitmaps).
constexpr size_t kMaxBdfBytes = 64 << 20;

// The way forward for a font too large for the cell: the other placement
// when it fits so, and --clip, which keeps what falls inside.
std::string TooLargeHint(const std::string& text, const BdfCodes& codes, const BdfFacts& facts, CellPlace place) {
  if (facts.error != BdfError::kTooLarge) return {};
  TwoSheets font;
  BdfFacts other;
  if (place == CellPlace::kTop && ReadBdfFont(text, CellPlace::kBaseline, codes, font, other))
    return "; --place baseline fits it, and --clip cuts what falls outside the cell";
  return "; --clip cuts what falls outside the cell";
}

}  // namespace

bool FinishFromPsf(ConvertArgs& args, std::string& problem) {
  if (ByCharacters(args) && !args.by_character) {
    problem = "--charset and --map choose glyphs by their characters: they go with --by-character";
    return false;
  }
  return FinishTwoSheets(args, problem);
}

namespace {

int FromPsfToSheets(const ConvertArgs& args) {
  const std::string& path = args.inputs[0];
  std::string bytes;
  if (!ReadUncompressed(path, kMaxPsfBytes, bytes)) return kExitBad;
  const std::span<const uint8_t> psf(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  TwoSheets font;
  PsfFacts facts;
  std::bitset<256> found;
  const int count = CodeCount(args);
  const PsfError error = args.by_character
                             ? ReadPsfFontByCharacter(psf, args.characters, count, font, facts, found)
                             : ReadPsfFont(psf, count, font, facts);
  if (error != PsfError::kNone)
    return FailOfOtherKind(path, bytes, "from-psf", "a console font",
                           NameOf(path) + ": " + DescribePsfError(error, facts));
  const std::string missing = args.by_character ? MissingCodes(args, found) : "";
  if (!missing.empty()) Note(NameOf(path) + ": missing: " + missing + " (left empty)");
  return WriteTwoSheets(args, font);
}

int FromBdfToSheets(const ConvertArgs& args) {
  const std::string& path = args.inputs[0];
  std::string text;
  if (!ReadUncompressed(path, kMaxBdfBytes, text)) return kExitBad;
  const CellPlace place = args.place_baseline ? CellPlace::kBaseline : CellPlace::kTop;
  const bool by_character = ByCharacters(args);
  const BdfCodes codes{CodeCount(args), by_character ? &args.characters : nullptr};
  TwoSheets font;
  BdfFacts facts;
  if (!ReadBdfFont(text, place, codes, font, facts, args.clip)) {
    const bool at_line = facts.error != BdfError::kTooLarge && facts.error != BdfError::kNotUnicode;
    const std::string at = at_line ? ":" + std::to_string(facts.line) : "";
    return FailOfOtherKind(path, text, "from-bdf", "a BDF font",
                           NameOf(path) + at + ": " + DescribeBdfError(facts, place) +
                               TooLargeHint(text, codes, facts, place));
  }
  const std::string note = DescribeBdfNote(facts, place);
  if (!note.empty()) Note(NameOf(path) + ": " + note);
  const std::string missing = by_character ? MissingCodes(args, facts.codes_found) : "";
  if (!missing.empty()) Note(NameOf(path) + ": missing: " + missing + " (left empty)");
  return WriteTwoSheets(args, font);
}

}  // namespace

int RunFromPsf(const ConvertArgs& args) {
  return FontOutByName(args, FontSourceKind::kPsf, FromPsfToSheets);
}

int RunFromBdf(const ConvertArgs& args) {
  return FontOutByName(args, FontSourceKind::kBdf, FromBdfToSheets);
}

int RunToBdf(const ConvertArgs& args) {
  Font font;
  const FontSourceInfo* source = nullptr;
  if (!ReadFontToSelect(args, font, &source) || !SelectInFont(args, args.inputs[0], font)) return kExitBad;
  const BdfProportional proportional{args.export_options.spacing, args.export_options.space_width};
  // A .chr's code the code page leaves undefined has no character to be written as.
  if (source->kind == FontSourceKind::kChr) {
    std::bitset<256> defined;
    for (int code = 0; code < kTwoSheetCodes; ++code)
      defined.set(static_cast<size_t>(code), args.characters[static_cast<size_t>(code)] != kNoCharacter);
    const std::string missing = MissingRuns(defined, args.characters, CodeCount(args), true);
    if (!missing.empty()) Note(NameOf(args.output) + ": missing: " + missing + " (not written)");
  }
  return WriteOutput(args.output, WriteBdfFont(font, FamilyOf(args), args.proportional ? &proportional : nullptr));
}

bool FinishToBdf(ConvertArgs& args, std::string& problem) {
  for (std::string_view spacing : {"--spacing", "--space-width"})
    if (Given(args, spacing) && !args.proportional) {
      problem = std::string(spacing) + " goes with to-bdf only after --proportional";
      return false;
    }
  return FinishTwoSheets(args, problem);
}
