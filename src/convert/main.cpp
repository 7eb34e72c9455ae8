// glimmerdot-convert: the editor's fonts in build pipelines. It needs no
// display: GLib and GdkPixbuf only, never GTK itself.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "convert/convert_args.h"
#include "convert/export_formats.h"
#include "convert/glyph_compare.h"
#include "convert/gzip_gio.h"
#include "convert/input_file.h"
#include "convert/png_gdkpixbuf.h"
#include "convert/psf_font.h"
#include "convert/sheet_image.h"
#include "files/font_file.h"
#include "files/safe_write.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitDiffers = 1;
constexpr int kExitBad = 2;

constexpr char kProgram[] = "glimmerdot-convert";
// Far beyond any export, with comments and in any format.
constexpr size_t kMaxExportBytes = 1 << 20;
// Far beyond any console font, compressed or not.
constexpr size_t kMaxPsfBytes = 16 << 20;

int Fail(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
  return kExitBad;
}

std::string NameOf(const std::string& path) { return path == "-" ? "(standard input)" : path; }

std::string Reason(int error_number) {
  return error_number != 0 ? std::string(": ") + std::strerror(error_number) : std::string();
}

// The first `limit` bytes of an input; false once the message is out.
bool ReadWhole(const std::string& path, size_t limit, std::string& bytes) {
  errno = 0;
  switch (ReadInput(path, limit, bytes)) {
    case InputResult::kOk: return true;
    case InputResult::kOpenFailed: Fail("cannot open " + path + Reason(errno)); return false;
    case InputResult::kReadFailed: Fail("cannot read " + NameOf(path) + Reason(errno)); return false;
  }
  return false;
}

// A font file, read as the editor's Open reads it; "-" reads standard input.
bool ReadFont(const std::string& path, GlyphSheet& sheet) {
  std::vector<uint8_t> bytes;
  if (path == "-") {
    std::string text;
    if (!ReadWhole(path, kSheetSize, text)) return false;
    bytes.assign(text.begin(), text.end());
  } else {
    errno = 0;
    switch (ReadFontFile(path, bytes)) {
      case ReadResult::kOk: break;
      case ReadResult::kOpenFailed: Fail("cannot open " + path + Reason(errno)); return false;
      case ReadResult::kNotAFile:
        Fail(path + " is not a regular file (use - to read a pipe)");
        return false;
      case ReadResult::kReadFailed: Fail("cannot read " + path + Reason(errno)); return false;
    }
  }
  DecodeFont(bytes, sheet);
  return true;
}

// An export in the format and with the options of the command line, read
// strictly; "-" reads standard input.
bool ReadExport(const std::string& path, const ConvertArgs& args, GlyphSheet& sheet) {
  std::string text;
  // A file cut off at this limit still fails where the export would have ended.
  if (!ReadWhole(path, kMaxExportBytes, text)) return false;
  ExportParseError error;
  if (args.format->read(text, args.export_options, sheet, error)) return true;
  Fail(NameOf(path) + (error.line > 0 ? ":" : ": ") + DescribeExportError(error));
  return false;
}

std::string GlyphNumber(int n) {
  char text[32];
  std::snprintf(text, sizeof text, "%d (0x%02X)", n, n);
  return text;
}

// Standard output for "-"; otherwise the safe writer of Save, so a failure
// leaves any old file as it was.
int WriteOutput(const std::string& path, std::string_view contents) {
  if (path == "-") {
    const bool written = std::fwrite(contents.data(), 1, contents.size(), stdout) == contents.size();
    if (!written || std::fflush(stdout) != 0)
      return Fail("cannot write to standard output" + Reason(errno));
    return kExitOk;
  }
  errno = 0;
  switch (WriteFileSafely(path, contents)) {
    case WriteResult::kOk: return kExitOk;
    case WriteResult::kCreateFailed: return Fail("cannot create " + path + Reason(errno));
    case WriteResult::kWriteFailed:
      return Fail("writing " + path + " failed" + Reason(errno) +
                  "; an existing file keeps its old contents");
  }
  return kExitBad;
}

int Export(const ConvertArgs& args) {
  GlyphSheet sheet;
  if (!ReadFont(args.inputs[0], sheet)) return kExitBad;
  const FormatInfo& format = *args.format;
  if (format.unwritable != nullptr) {
    const std::vector<int> refused = format.unwritable(sheet, args.export_options);
    if (!refused.empty()) {
      std::string glyphs;
      for (int n : refused) glyphs += (glyphs.empty() ? "" : ", ") + GlyphNumber(n);
      return Fail("--format " + std::string(format.name) + " holds pixel columns 0 to 4 only; " +
                  (refused.size() == 1 ? "glyph " : "glyphs ") + glyphs + " of " +
                  NameOf(args.inputs[0]) + " ha" + (refused.size() == 1 ? "s" : "ve") +
                  " pixels in columns 5 to 7");
    }
  }
  return WriteOutput(args.output, format.write(sheet, args.export_options));
}

int Import(const ConvertArgs& args) {
  GlyphSheet sheet;
  if (!ReadExport(args.inputs[0], args, sheet)) return kExitBad;
  return WriteOutput(args.output, EncodeFont(sheet));
}

// The glyph as 8 rows of '#' (on) and '.' (off), row y of them.
std::string PictureRow(const GlyphSheet& sheet, int glyph, int y) {
  std::string row;
  for (int x = 0; x < kGlyphBytes; ++x) row += GlyphPixel(sheet, glyph, x, y) ? '#' : '.';
  return row;
}

int Check(const ConvertArgs& args) {
  GlyphSheet font, exported;
  if (!ReadFont(args.inputs[0], font) || !ReadExport(args.inputs[1], args, exported)) return kExitBad;
  const ExportOptions& options = args.export_options;
  std::vector<int> differing;
  for (int n : DifferingGlyphs(font, exported))
    if (n >= options.first && n <= options.last) differing.push_back(n);
  if (differing.empty()) return kExitOk;
  // Each glyph's number, then the font's picture beside the file's.
  for (int n : differing) {
    std::printf("%s\n", GlyphNumber(n).c_str());
    for (int y = 0; y < kGlyphBytes; ++y)
      std::printf("%s  %s\n", PictureRow(font, n, y).c_str(), PictureRow(exported, n, y).c_str());
  }
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s does not match %s: %zu glyph%s differ%s\n", kProgram,
               NameOf(args.inputs[1]).c_str(), NameOf(args.inputs[0]).c_str(), differing.size(),
               differing.size() == 1 ? "" : "s", differing.size() == 1 ? "s" : "");
  return kExitDiffers;
}

int FromPsf(const ConvertArgs& args) {
  const std::string& path = args.inputs[0];
  std::string bytes;
  if (!ReadWhole(path, kMaxPsfBytes + 1, bytes)) return kExitBad;
  if (bytes.size() > kMaxPsfBytes)
    return Fail(NameOf(path) + ": larger than " + std::to_string(kMaxPsfBytes) + " bytes");
  auto as_bytes = [](const std::string& text) {
    return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  };
  if (IsGzipped(as_bytes(bytes))) {
    std::string plain, problem;
    if (!Gunzip(bytes, kMaxPsfBytes, plain, problem)) return Fail(NameOf(path) + ": " + problem);
    bytes = std::move(plain);
  }
  GlyphSheet sheet;
  PsfFacts facts;
  const PsfError error = ReadPsfFont(as_bytes(bytes), sheet, facts);
  if (error != PsfError::kNone) return Fail(NameOf(path) + ": " + DescribePsfError(error, facts));
  return WriteOutput(args.output, EncodeFont(sheet));
}

int Render(const ConvertArgs& args) {
  GlyphSheet sheet;
  if (!ReadFont(args.inputs[0], sheet)) return kExitBad;
  std::string png, problem;
  if (!EncodePng(RenderSheetImage(sheet, args.scale), png, problem)) return Fail(problem);
  return WriteOutput(args.output, png);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> words(argv + 1, argv + argc);
  ConvertArgs args;
  std::string problem;
  if (!ParseConvertArgs(words, args, problem)) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", kProgram,
                 problem.c_str(), kProgram);
    return kExitBad;
  }
  switch (args.command) {
    case ConvertCommand::kHelp: std::fputs(ConvertUsage().c_str(), stdout); return kExitOk;
    case ConvertCommand::kVersion: std::printf("%s %s\n", kProgram, GLIMMERDOT_VERSION); return kExitOk;
    case ConvertCommand::kExport: return Export(args);
    case ConvertCommand::kImport: return Import(args);
    case ConvertCommand::kCheck: return Check(args);
    case ConvertCommand::kFromPsf: return FromPsf(args);
    case ConvertCommand::kRender: return Render(args);
  }
  return kExitBad;
}
