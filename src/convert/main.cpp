// glimmerdot-convert: the editor's fonts in build pipelines. It needs no
// display: GLib and GdkPixbuf only, never GTK itself.
#include <signal.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "convert/convert_args.h"
#include "convert/export_parse.h"
#include "convert/glyph_compare.h"
#include "convert/glyph_transform.h"
#include "convert/gzip_gio.h"
#include "convert/input_file.h"
#include "convert/png_gdkpixbuf.h"
#include "convert/psf_font.h"
#include "convert/sheet_image.h"
#include "files/code_export.h"
#include "files/font_file.h"
#include "files/safe_write.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitDiffers = 1;
constexpr int kExitBad = 2;

constexpr char kProgram[] = "glimmerdot-convert";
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
    case InputResult::kNotAFile:
      Fail(NameOf(path) + " is a folder or a device, not a file or a pipe");
      return false;
    case InputResult::kReadFailed: Fail("cannot read " + NameOf(path) + Reason(errno)); return false;
  }
  return false;
}

// A font file, read as the editor's Open reads it (its first 1024 bytes), but
// from a pipe or FIFO too; "-" reads standard input.
bool ReadFont(const std::string& path, GlyphSheet& sheet) {
  std::string text;
  if (!ReadWhole(path, kSheetSize, text)) return false;
  DecodeFont(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), sheet);
  return true;
}

// An export text, read strictly; "-" reads standard input.
bool ReadExport(const std::string& path, GlyphSheet& sheet) {
  std::string text;
  // One byte more than an export is enough to see that something follows it.
  if (!ReadWhole(path, kExportSize + 1, text)) return false;
  ExportParseError error;
  if (ParseCodeExport(text, sheet, error)) return true;
  Fail(NameOf(path) + ":" + DescribeExportError(error));
  return false;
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
  WriteFacts facts;
  switch (WriteFileSafely(path, contents, facts)) {
    case WriteResult::kOk: return kExitOk;
    case WriteResult::kCreateFailed: return Fail("cannot create " + path + Reason(facts.error));
    case WriteResult::kNoTemporary:
      return Fail("cannot replace " + path + ": no temporary file can be made in the folder " +
                  facts.folder + Reason(facts.error) + "; " + path + " is unchanged");
    case WriteResult::kWriteFailed:
      if (facts.folder.empty()) return Fail("writing " + path + " failed" + Reason(facts.error));
      return Fail("writing " + path + " failed" + Reason(facts.error) +
                  "; an existing file keeps its old contents");
  }
  return kExitBad;
}

int Export(const ConvertArgs& args) {
  GlyphSheet sheet;
  if (!ReadFont(args.inputs[0], sheet)) return kExitBad;
  return WriteOutput(args.output, FormatCodeExport(sheet));
}

int Import(const ConvertArgs& args) {
  GlyphSheet sheet;
  if (!ReadExport(args.inputs[0], sheet)) return kExitBad;
  return WriteOutput(args.output, EncodeFont(sheet));
}

int Check(const ConvertArgs& args) {
  GlyphSheet font, exported;
  if (!ReadFont(args.inputs[0], font) || !ReadExport(args.inputs[1], exported)) return kExitBad;
  const std::vector<int> differing = DifferingGlyphs(font, exported);
  if (differing.empty()) return kExitOk;
  for (int n : differing) std::printf("%d\n", n);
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

bool EndsInPng(const std::string& path) {
  if (path.size() <= 4) return false;
  std::string extension = path.substr(path.size() - 4);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".png";
}

int Render(const ConvertArgs& args) {
  if (args.output != "-" && !EndsInPng(args.output))
    return Fail("render writes a PNG image: the output name must end in .png (or be -), not " +
                args.output);
  GlyphSheet sheet;
  if (!ReadFont(args.inputs[0], sheet)) return kExitBad;
  std::string png, problem;
  if (!EncodePng(RenderSheetImage(sheet, args.scale), png, problem)) return Fail(problem);
  return WriteOutput(args.output, png);
}

// The font is read whole before anything is written, so -o may name the input.
int Transform(const ConvertArgs& args) {
  GlyphSheet sheet;
  if (!ReadFont(args.inputs[0], sheet)) return kExitBad;
  // The command line has checked every operation already.
  if (ApplyOperations(sheet, args.operations, args.glyphs) != TransformError::kNone)
    return Fail("an operation of transform is out of range");
  return WriteOutput(args.output, EncodeFont(sheet));
}

// A stop by signal removes the half-written output, then ends the program by
// that same signal, so that the caller sees how it ended.
void OnStopSignal(int signal_number) {
  RemovePendingTemporary();
  raise(signal_number);  // blocked until the handler returns; the default action is back
}

void RemoveTemporaryOnStop() {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction action {};
    // A signal ignored by the caller (a background job's SIGINT) stays ignored.
    if (sigaction(signal_number, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) continue;
    action = {};
    action.sa_handler = OnStopSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace

int main(int argc, char** argv) {
  RemoveTemporaryOnStop();
  const std::vector<std::string> words(argv + 1, argv + argc);
  ConvertArgs args;
  std::string problem;
  if (!ParseConvertArgs(words, args, problem)) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", kProgram,
                 problem.c_str(), kProgram);
    return kExitBad;
  }
  if (args.output == "/dev/stdout") args.output = "-";
  switch (args.command) {
    case ConvertCommand::kHelp: std::fputs(ConvertUsage().c_str(), stdout); return kExitOk;
    case ConvertCommand::kVersion: std::printf("%s %s\n", kProgram, GLIMMERDOT_VERSION); return kExitOk;
    case ConvertCommand::kExport: return Export(args);
    case ConvertCommand::kImport: return Import(args);
    case ConvertCommand::kCheck: return Check(args);
    case ConvertCommand::kFromPsf: return FromPsf(args);
    case ConvertCommand::kRender: return Render(args);
    case ConvertCommand::kTransform: return Transform(args);
  }
  return kExitBad;
}
