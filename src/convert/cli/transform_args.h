// The command line of `glimmerdot-convert transform`: the font, -o, --glyphs
// and the operations, which follow the font. The operations are named in one
// table that the parser and --help read.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "convert/cli/convert_args.h"
#include "convert/glyphs/glyph_transform.h"

inline constexpr std::string_view kTransformUsage =
    "transform FONT.chr -o OUT.chr [--glyphs LIST] OPERATION...";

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

// The words after "transform". False, with `problem` naming the faulty
// argument, for a command line that cannot be run.
bool ParseTransformArgs(std::span<const std::string> words, ConvertArgs& parsed,
                        std::string& problem);

// The list of operations for --help, one a line.
std::string TransformOperationsHelp();
