#include "convert/cli/character_options.h"

#include "common/message_words.h"
#include "convert/cli/commands.h"
#include "convert/cli/input_font.h"
#include "convert/cli/io.h"
#include "convert/cli/two_sheet_options.h"
#include "convert/glyphs/character_selection.h"

namespace {

// Far beyond any firmware's strings, and every character of Unicode too.
constexpr size_t kMaxCharsBytes = 16 << 20;

constexpr std::string_view kSelectionOptions[] = {"--codes", "--chars", "--chars-from"};

// --chars TEXT, or a problem naming where it is not UTF-8.
bool AddText(std::string_view option, std::string_view text, CharacterSelection& selection, std::string& problem) {
  size_t bad_at = 0;
  if (AddTextCharacters(text, selection, bad_at)) return true;
  problem = std::string(option) + " is not UTF-8 from byte " + std::to_string(bad_at) + " on (" +
            Quoted(text.substr(bad_at, 4)) + ")";
  return false;
}

}  // namespace

bool ReadSelection(const ConvertArgs& args, CharacterSelection& selection) {
  selection = args.selection;
  if (args.chars_from.empty()) return true;
  std::string text, problem;
  if (!ReadWithin(args.chars_from, kMaxCharsBytes, text)) return false;
  if (AddText(NameOf(args.chars_from), text, selection, problem)) return true;
  Fail(problem);
  return false;
}

namespace {

// The selection's members past `highest`, the first of them.
bool Beyond(const CharacterSelection& selection, uint32_t highest, uint32_t& first) {
  for (const CodeSpan& span : selection.spans)
    if (span.last > highest) {
      first = std::max(span.first, highest + 1);
      return true;
    }
  return false;
}

// Whether the output holds glyphs by the characters they stand for, not by a byte.
bool OutputByCharacter(const ConvertArgs& args) {
  const std::string_view command = args.command->name;
  if (command == "to-bdf" || command == "to-psf") return true;
  if (command == "export" && args.format->by_character) return true;
  return WritesFontByName(args);
}

}  // namespace

bool ApplyCodes(std::string_view value, ConvertArgs& args, std::string& problem) {
  const CodeListError error = ParseCodeList(value, args.selection);
  if (error.problem == CodeListProblem::kNone) return true;
  problem = "--codes " + (value.empty() ? std::string("''") : Quoted(value)) + ": " + DescribeCodeListError(value, error);
  return false;
}

bool ApplyChars(std::string_view value, ConvertArgs& args, std::string& problem) {
  if (value.empty()) {
    problem = "--chars needs the characters to take";
    return false;
  }
  return AddText("--chars", value, args.selection, problem);
}

bool ApplyCharsFrom(std::string_view value, ConvertArgs& args, std::string& problem) {
  if (value.empty()) {
    problem = "--chars-from needs a file name";
    return false;
  }
  args.chars_from = value;
  return true;
}

bool Selects(const ConvertArgs& args) {
  for (std::string_view option : kSelectionOptions)
    if (Given(args, option)) return true;
  return false;
}

bool FinishSelection(const ConvertArgs& args, std::string& problem) {
  if (args.chars_from == "-" && !args.inputs.empty() && args.inputs[0] == "-") {
    problem = "--chars-from and the font cannot both be standard input";
    return false;
  }
  uint32_t past = 0;
  if (!Selects(args) || ByCharacters(args) || OutputByCharacter(args) || !Beyond(args.selection, 127, past))
    return true;
  problem = "the selection holds " + CharacterName(past) +
            ", past 127: an output indexed by a byte gives it a code only through --charset NAME";
  return false;
}

std::vector<uint32_t> SelectionMembers(const CharacterSelection& selection) {
  std::vector<uint32_t> members;
  for (const CodeSpan& span : selection.spans)
    for (uint64_t c = span.first; c <= span.last; ++c) members.push_back(static_cast<uint32_t>(c));
  return members;
}

bool ReadFontToSelect(const ConvertArgs& args, Font& font, const FontSourceInfo** source,
                      const std::vector<CodeSpan>& also) {
  std::string bytes;
  return ReadInputBytes(args.inputs[0], bytes) && FontToSelectOfBytes(args, std::move(bytes), font, source, also);
}

bool FontToSelectOfBytes(const ConvertArgs& args, std::string bytes, Font& font, const FontSourceInfo** source,
                         const std::vector<CodeSpan>& also) {
  if (!Selects(args)) return InputFontOfBytes(args, std::move(bytes), font, source);
  CharacterSelection selection;
  if (!ReadSelection(args, selection)) return false;
  for (const CodeSpan& span : also) AddSpan(selection, span);
  const std::vector<uint32_t> members = SelectionMembers(selection);
  return InputFontOfBytes(args, std::move(bytes), font, source, &members);
}

bool SelectInFont(const ConvertArgs& args, const std::string& source, Font& font) {
  if (!Selects(args)) return true;
  CharacterSelection selection;
  return ReadSelection(args, selection) && SelectInFont(selection, source, font);
}

bool SelectInFont(const CharacterSelection& selection, const std::string& source, Font& font) {
  const std::vector<CodeSpan> missing = SelectGlyphs(font, selection);
  if (font.glyphs.empty()) {
    Fail(NameOf(source) + ": the selection leaves no glyph: the font has none of " + SpanWords(missing));
    return false;
  }
  if (!missing.empty()) Note(NameOf(source) + ": missing: " + SpanWords(missing));
  return true;
}

bool SelectInSheets(const ConvertArgs& args, const std::string& source, TwoSheets& sheets,
                    CodeTable& characters, std::bitset<256>& kept) {
  characters = args.characters;
  kept.reset();
  const int count = CodeCount(args);
  for (int code = 0; code < count; ++code) kept.set(static_cast<size_t>(code));
  if (!Selects(args)) return true;
  Font font = FontOfSheets(sheets, count, args.characters);
  if (!SelectInFont(args, source, font)) return false;
  kept.reset();
  for (const Glyph& glyph : font.glyphs) kept.set(static_cast<size_t>(glyph.code));
  sheets = {};
  SheetsOfFont(font, sheets);
  for (size_t code = 0; code < characters.size(); ++code)
    if (!kept.test(code)) characters[code] = kNoCharacter;
  return true;
}
