// from-psf, from-bdf and to-bdf: whole fonts of other programs in and out.
#include <cstdio>
#include <filesystem>
#include <span>

#include "convert/cli/handlers.h"
#include "convert/cli/io.h"
#include "convert/glyphs/glyph_list.h"
#include "convert/fonts/bdf_font.h"
#include "convert/fonts/psf_font.h"
#include "files/font_file.h"

namespace {

// Far beyond any console font, compressed or not.
constexpr size_t kMaxPsfBytes = 16 << 20;
// Far beyond the largest BDF fonts (all of Unicode's planes in bitmaps).
constexpr size_t kMaxBdfBytes = 64 << 20;

}  // namespace

int RunFromPsf(const ConvertArgs& args) {
  const std::string& path = args.inputs[0];
  std::string bytes;
  if (!ReadUncompressed(path, kMaxPsfBytes, bytes)) return kExitBad;
  const std::span<const uint8_t> font(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  GlyphSheet sheet;
  PsfFacts facts;
  GlyphSet found;
  const PsfError error = args.by_character ? ReadPsfFontByCharacter(font, sheet, facts, found)
                                           : ReadPsfFont(font, sheet, facts);
  if (error != PsfError::kNone) return Fail(NameOf(path) + ": " + DescribePsfError(error, facts));
  if (args.by_character && !found.all()) Remark(path, "missing: " + CodeRuns(found) + " (left empty)");
  return WriteOutput(args.output, EncodeFont(sheet));
}

int RunFromBdf(const ConvertArgs& args) {
  const std::string& path = args.inputs[0];
  std::string text;
  if (!ReadUncompressed(path, kMaxBdfBytes, text)) return kExitBad;
  const CellPlace place = args.place_baseline ? CellPlace::kBaseline : CellPlace::kTop;
  GlyphSheet sheet;
  BdfFacts facts;
  if (!ReadBdfFont(text, place, sheet, facts, args.clip)) {
    const std::string at = facts.error == BdfError::kTooLarge ? "" : ":" + std::to_string(facts.line);
    return Fail(NameOf(path) + at + ": " + DescribeBdfError(facts, place));
  }
  const std::string note = DescribeBdfNote(facts, place);
  if (!note.empty()) Remark(path, note);
  return WriteOutput(args.output, EncodeFont(sheet));
}

int RunToBdf(const ConvertArgs& args) {
  GlyphSheet sheet;
  if (!ReadFont(args.inputs[0], sheet)) return kExitBad;
  const std::string family = args.family_given        ? args.family
                             : args.inputs[0] == "-" ? std::string()
                                                     : std::filesystem::path(args.inputs[0]).stem().string();
  return WriteOutput(args.output, WriteBdfFont(sheet, family));
}
