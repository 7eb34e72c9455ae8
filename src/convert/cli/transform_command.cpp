#include "convert/cli/transform_command.h"

#include <algorithm>
#include <optional>

#include "common/message_words.h"
#include "common/table_rows.h"
#include "convert/cli/character_options.h"
#include "convert/cli/commands.h"
#include "convert/cli/input_font.h"
#include "convert/cli/io.h"
#include "convert/cli/whole_number.h"
#include "convert/cli/two_sheet_options.h"
#include "convert/glyphs/glyph_list.h"
#include "files/update_lock.h"

namespace {

using K = TransformKind;
using O = OperandKind;

// A row's operand kind decides how many words are consumed, how they are parsed and what --help
// shows, so a new operation with an existing kind needs no change to the parsing here.
constexpr TransformOperationInfo kOperations[] = {
    {"shift-up", K::kShiftUp, O::kPixels, "move the ink up N pixels (1 to 7), losing what leaves"},
    {"shift-down", K::kShiftDown, O::kPixels, "move the ink down N pixels"},
    {"shift-left", K::kShiftLeft, O::kPixels, "move the ink left N pixels"},
    {"shift-right", K::kShiftRight, O::kPixels, "move the ink right N pixels"},
    {"roll-up", K::kRollUp, O::kPixels, "move the ink up N pixels, wrapping round in the cell"},
    {"roll-down", K::kRollDown, O::kPixels, "the same, down"},
    {"roll-left", K::kRollLeft, O::kPixels, "the same, left"},
    {"roll-right", K::kRollRight, O::kPixels, "the same, right"},
    {"flip-h", K::kFlipH, O::kNone, "mirror left-right"},
    {"flip-v", K::kFlipV, O::kNone, "mirror top-bottom"},
    {"rotate", K::kRotate, O::kDegrees, "turn clockwise about the cell's centre"},
    {"invert", K::kInvert, O::kNone, "switch every pixel of the cell"},
    {"bold", K::kBold, O::kNone, "each pixel also sets its right neighbour; column 7 stays"},
    {"copy", K::kCopy, O::kCopy, "copy glyphs A..B to C.. as they were; ignores --glyphs"},
    {"clear", K::kClear, O::kNone, "switch every pixel off"},
};

const TransformOperationInfo* FindOperation(std::string_view name) {
  return FindRow(std::span<const TransformOperationInfo>(kOperations), name);
}

// The operations a slip of `word` may have meant; else those whose words say
// it ("mirror": flip-h or flip-v).
std::string OperationSlip(std::string_view word) {
  const std::string slip = DidYouMeanRow(std::span<const TransformOperationInfo>(kOperations), word);
  if (!slip.empty() || word.size() < 3) return slip;
  std::vector<std::string_view> saying;
  for (const TransformOperationInfo& info : kOperations)
    if (info.help.find(word) != std::string_view::npos) saying.push_back(info.name);
  return DidYouMeanWords(saying);
}

std::string_view OperandText(OperandKind operand) {
  switch (operand) {
    case O::kNone: return "";
    case O::kPixels: return "N";
    case O::kDegrees: return "90|180|270";
    case O::kCopy: return "A-B C";
  }
  return "";
}

// Must agree with ReadOperation, which indexes operands[0] and operands[1] without checking the
// size of the span.
size_t OperandCount(OperandKind operand) {
  switch (operand) {
    case O::kNone: return 0;
    case O::kPixels:
    case O::kDegrees: return 1;
    case O::kCopy: return 2;
  }
  return 0;
}

// What an operation lacks when its words run out.
std::string_view OperandNeeded(OperandKind operand) {
  switch (operand) {
    case O::kNone: return "";
    case O::kPixels: return "a number of pixels (1 to 7)";
    case O::kDegrees: return "an angle (90, 180 or 270)";
    case O::kCopy: return "a source A-B and a target C";
  }
  return "";
}

// The operation `info` from its operand words; false with `problem` set.
bool ReadOperation(const TransformOperationInfo& info, std::span<const std::string> operands,
                   GlyphOperation& op, std::string& problem) {
  op = {};
  op.kind = info.kind;
  const std::string name(info.name);
  std::string written = name;
  for (const std::string& word : operands) written += " " + word;
  written = QuoteInput(written);
  switch (info.operand) {
    case O::kNone: return true;
    case O::kPixels:
      if (!WholeNumber(operands[0], name, 1, kGlyphPixels - 1, op.amount, problem)) {
        problem = written + ": " + problem;
        return false;
      }
      break;
    case O::kDegrees:
      // Any other word is no angle it turns by, as 45 is not: the check says so.
      if (!ReadWhole(operands[0], 0, 360, op.amount)) op.amount = -1;
      break;
    case O::kCopy: {
      GlyphRange source;
      GlyphListError error = ParseGlyphRange(operands[0], source);
      if (error.problem != GlyphListProblem::kNone) {
        problem = written + ": " + DescribeGlyphListError(operands[0], error);
        return false;
      }
      error = ParseGlyphNumber(operands[1], op.to);
      if (error.problem != GlyphListProblem::kNone) {
        problem = written + ": " + DescribeGlyphListError(operands[1], error);
        return false;
      }
      op.first = source.first;
      op.last = source.last;
      break;
    }
  }
  switch (CheckOperation(op)) {
    case TransformError::kNone:
    case TransformError::kPartialTurn: return true;  // a matter of the font, known once it is read
    case TransformError::kBadPixels:
      problem = written + ": " + name + " moves by 1 to 7 pixels";
      return false;
    case TransformError::kBadDegrees:
      problem = written + ": rotate turns by 90, 180 or 270 degrees clockwise";
      return false;
    case TransformError::kBadGlyph:  // the list reader keeps numbers in 0..127
    case TransformError::kBackwardRange:
      problem = written + ": not a range of glyphs";
      return false;
    case TransformError::kCopyPastTheEnd:
      problem = written + ": the copy would run past glyph 127 (to glyph " +
                std::to_string(op.to + op.last - op.first) + ")";
      return false;
  }
  return false;
}

}  // namespace

std::span<const TransformOperationInfo> TransformOperations() { return kOperations; }

bool ReadTransformWord(std::span<const std::string> words, size_t& i, ConvertArgs& args,
                       std::string& problem) {
  const std::string& word = words[i];
  const TransformOperationInfo* info = FindOperation(word);
  if (info == nullptr) {
    problem = "unknown operation " + Quoted(word) + OperationSlip(word);
    return false;
  }
  const size_t count = OperandCount(info->operand);
  if (words.size() - i - 1 < count) {
    problem = word + " needs " + std::string(OperandNeeded(info->operand));
    return false;
  }
  GlyphOperation op;
  if (!ReadOperation(*info, words.subspan(i + 1, count), op, problem)) return false;
  args.operations.push_back(op);
  i += count;
  return true;
}

bool FinishTransform(ConvertArgs& args, std::string& problem) {
  if (!args.operations.empty()) return true;
  problem = "transform needs at least one operation: " + UsageLine(*args.command);
  return false;
}

// The font is read whole before anything is written, so -o may name the input;
// the lock makes two such edits of one font at once follow each other.
int RunTransform(const ConvertArgs& args) {
  const UpdateLock lock = LockForUpdate(args.output);
  // With a selection, a font drawn through FreeType draws the chosen glyphs and those a copy reads.
  std::vector<CodeSpan> copied;
  for (const GlyphOperation& op : args.operations)
    if (op.kind == TransformKind::kCopy)
      copied.push_back({static_cast<uint32_t>(op.first), static_cast<uint32_t>(op.last)});
  Font font;
  if (!ReadFontToSelect(args, font, nullptr, copied)) return kExitBad;
  // The word reader has checked every operation, so each one runs but a
  // quarter turn of a cell that is not square on some glyphs.
  for (const GlyphOperation& op : args.operations)
    if (ApplyOperation(font, op, args.glyphs, !Given(args, "--glyphs")) == TransformError::kPartialTurn)
      return Fail("rotate " + std::to_string(op.amount) + " makes the " + CellWords(font.cell) + " cell " +
                  std::to_string(font.cell.height) + " x " + std::to_string(font.cell.width) +
                  ", so it turns every glyph: leave out --glyphs");
  return WriteFontByName(args, font);
}

std::string TransformOperationsHelp() {
  std::string text;
  for (const TransformOperationInfo& info : kOperations) {
    std::string head = "  " + std::string(info.name);
    if (info.operand != O::kNone) head += " " + std::string(OperandText(info.operand));
    // Pads the name and operand to 21 columns so the help texts line up; "  rotate 90|180|270" has
    // 19 characters and gets two spaces. A head of 21 or more still gets one space.
    head.resize(std::max<size_t>(head.size() + 1, 21), ' ');
    text += head + std::string(info.help) + "\n";
  }
  return text;
}
