// export, import and check: the font against its export in any format.
#include <cstdio>
#include <vector>

#include "common/message_words.h"
#include "convert/cli/handlers.h"
#include "convert/cli/io.h"
#include "convert/cli/two_sheets.h"
#include "convert/glyphs/glyph_compare.h"
#include "files/font_file.h"

namespace {

// Far beyond any export, with comments and in any format.
constexpr size_t kMaxExportBytes = 1 << 20;

// An export in the format and with the options of the command line, read
// strictly; "-" reads standard input.
bool ReadExportFile(const std::string& path, const ConvertArgs& args, TwoSheets& font) {
  std::string text;
  // One byte more than the limit tells a file at the limit from a larger one.
  if (!ReadUpTo(path, kMaxExportBytes + 1, text)) return false;
  if (text.size() > kMaxExportBytes) {
    Fail(NameOf(path) + ": larger than " + std::to_string(kMaxExportBytes) + " bytes, more than any export");
    return false;
  }
  ExportParseError error;
  if (ReadExport(*args.format, text, args.export_options, font, error)) return true;
  Fail(NameOf(path) + (error.line > 0 ? ":" : ": ") + DescribeExportError(error));
  return false;
}

// The glyph as 8 rows of '#' (on) and '.' (off), row y of them.
std::string PictureRow(const TwoSheets& font, int code, int y) {
  std::string row;
  for (int x = 0; x < kGlyphPixels; ++x) row += CodePixel(font, code, x, y) ? '#' : '.';
  return row;
}

}  // namespace

bool FinishExportOptions(ConvertArgs& args, std::string& problem) {
  if (!FinishTwoSheets(args, problem)) return false;
  const FormatInfo& format = *args.format;
  const ExportOptions& options = args.export_options;
  if (!format.text && (!options.name.empty() || options.comments)) {
    problem = std::string(options.comments ? "--comments" : "--name") + " does not go with --format " +
              std::string(format.name) + ": raw bytes hold no names or comments";
    return false;
  }
  if (!format.any_layout && options.layout != GlyphLayout::kColumns) {
    problem = "--format " + std::string(format.name) + " has a fixed layout: --layout takes only columns with it";
    return false;
  }
  return true;
}

int RunExport(const ConvertArgs& args) {
  TwoSheets font;
  if (!ReadTwoSheets(args, font)) return kExitBad;
  const FormatInfo& format = *args.format;
  const std::vector<int> refused = UnwritableGlyphs(format, font, args.export_options);
  if (!refused.empty()) {
    std::string glyphs;
    for (int n : refused) glyphs += (glyphs.empty() ? "" : ", ") + GlyphNumber(n);
    // Codes from 128 on are the upper sheet's file.
    const bool lower = refused.front() < kGlyphCount, upper = refused.back() >= kGlyphCount;
    const std::string files = lower && upper ? NameOf(args.inputs[0]) + " and " + NameOf(args.upper)
                              : upper        ? NameOf(args.upper)
                                             : NameOf(args.inputs[0]);
    return Fail("--format " + std::string(format.name) + " holds " + std::string(format.limit.holds) + "; " +
                (refused.size() == 1 ? "glyph " : "glyphs ") + glyphs + " of " + files +
                " ha" + (refused.size() == 1 ? "s " : "ve ") + std::string(format.limit.lacks));
  }
  return WriteOutput(args.output, WriteExport(format, font, args.export_options));
}

int RunImport(const ConvertArgs& args) {
  TwoSheets font;
  if (!ReadExportFile(args.inputs[0], args, font)) return kExitBad;
  return WriteTwoSheets(args, font);
}

int RunCheck(const ConvertArgs& args) {
  TwoSheets font, exported;
  if (!ReadTwoSheets(args, font) || !ReadExportFile(args.inputs[1], args, exported)) return kExitBad;
  const ExportOptions& options = args.export_options;
  std::vector<int> differing;
  for (int n : DifferingGlyphs(font.lower, exported.lower))
    if (n >= options.first && n <= options.last) differing.push_back(n);
  for (int n : DifferingGlyphs(font.upper, exported.upper))
    if (n + kGlyphCount >= options.first && n + kGlyphCount <= options.last) differing.push_back(n + kGlyphCount);
  if (differing.empty()) return kExitOk;
  // Each glyph's number, then the font's picture beside the file's.
  for (int n : differing) {
    std::printf("%s\n", GlyphNumber(n).c_str());
    for (int y = 0; y < kGlyphPixels; ++y)
      std::printf("%s  %s\n", PictureRow(font, n, y).c_str(), PictureRow(exported, n, y).c_str());
  }
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s does not match %s: %zu glyph%s differ%s\n", kProgram,
               NameOf(args.inputs[1]).c_str(), NameOf(args.inputs[0]).c_str(), differing.size(),
               differing.size() == 1 ? "" : "s", differing.size() == 1 ? "s" : "");
  return kExitDiffers;
}
