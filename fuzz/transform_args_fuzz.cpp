// Any words after "transform" (one a line): a command line is taken only with
// a font, an output and operations that all run, and a refusal says why. The
// input as a glyph list: taken with at least one glyph, or refused naming a
// part of it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "convert/cli/commands.h"
#include "convert/cli/convert_args.h"
#include "convert/glyphs/glyph_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  GlyphSet glyphs;
  const GlyphListError list_error = ParseGlyphList(text, glyphs);
  if (list_error.problem == GlyphListProblem::kNone) {
    if (glyphs.none()) std::abort();
  } else if (glyphs.any() || list_error.at + list_error.length > size) {
    std::abort();
  }

  std::vector<std::string> words = {"transform"};
  for (size_t start = 0; start <= size;) {
    const size_t end = std::min(text.find('\n', start), size);
    words.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  ConvertArgs args;
  std::string problem;
  if (!ParseConvertArgs(words, args, problem)) {
    if (problem.empty()) std::abort();
    return 0;
  }
  if (args.command == nullptr) return 0;  // --help or --version among the words
  if (args.inputs.size() != 1 || args.operations.empty() || args.output.empty()) std::abort();
  GlyphSheet sheet;
  if (ApplyOperations(sheet, args.operations, args.glyphs) != TransformError::kNone) std::abort();
  return 0;
}
