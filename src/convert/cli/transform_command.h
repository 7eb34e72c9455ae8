// The transform command: its operations, which follow the font on the
// command line, named in one table that its word reader and --help read.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "convert/cli/convert_args.h"
#include "convert/glyphs/glyph_transform.h"

// The words that follow an operation's name.
enum class OperandKind {
  kNone,
  kPixels,   // N, 1 to 7
  kDegrees,  // 90, 180 or 270
  kCopy,     // A-B C
};

struct TransformOperationInfo {
  std::string_view name;
  TransformKind kind;
  OperandKind operand;
  std::string_view help;
};

// Every operation, in the order --help lists them.
std::span<const TransformOperationInfo> TransformOperations();

// Reads the operation that starts at words[i] with its operands, moving i to
// its last word; false with `problem` naming the faulty word.
bool ReadTransformWord(std::span<const std::string> words, size_t& i, ConvertArgs& args,
                       std::string& problem);

// A transform needs at least one operation.
bool FinishTransform(ConvertArgs& args, std::string& problem);

int RunTransform(const ConvertArgs& args);

// The list of operations for --help, one a line.
std::string TransformOperationsHelp();
