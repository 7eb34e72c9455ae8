// glimmerdot-convert: the editor's fonts in build pipelines. It needs no
// display: zlib and libpng only, loaded when a command needs them, never GTK.
#include <signal.h>

#include <bitset>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "convert/fonts/bdf_font.h"
#include "convert/cli/convert_args.h"
#include "convert/exports/export_formats.h"
#include "convert/glyphs/glyph_compare.h"
#include "convert/glyphs/glyph_transform.h"
#include "convert/edges/gzip.h"
#include "convert/cli/input_file.h"
#include "convert/edges/png.h"
#include "convert/fonts/psf_font.h"
#include "convert/fonts/sheet_image.h"
#include "convert/glyphs/text_preview.h"
#include "editor/sheet_render.h"
#include "files/code_export.h"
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
// Far beyond the largest BDF fonts (all of Unicode's planes in bitmaps), and
// beyond any PNG picture of the sizes taken.
constexpr size_t kMaxBdfBytes = 64 << 20;
constexpr size_t kMaxPngBytes = 64 << 20;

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

// An export in the format and with the options of the command line, read
// strictly; "-" reads standard input.
bool ReadExport(const std::string& path, const ConvertArgs& args, GlyphSheet& sheet) {
  std::string text;
  if (!ReadWhole(path, kMaxExportBytes + 1, text)) return false;
  if (text.size() > kMaxExportBytes) {
    Fail(NameOf(path) + ": larger than " + std::to_string(kMaxExportBytes) + " bytes, more than any export");
    return false;
  }
  ExportParseError error;
  if (args.format->read(text, args.export_options, sheet, error)) return true;
  Fail(NameOf(path) + (error.line > 0 ? ":" : ": ") + DescribeExportError(error));
  return false;
}

// A glyph or character code as "65 (0x41)".
std::string GlyphNumber(int64_t code) {
  char text[48];
  std::snprintf(text, sizeof text, "%lld (0x%02llX)", static_cast<long long>(code),
                static_cast<unsigned long long>(code));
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

// A whole input of at most `limit` bytes, uncompressed when it is gzip data;
// false once the message is out.
bool ReadUncompressed(const std::string& path, size_t limit, std::string& bytes) {
  if (!ReadWhole(path, limit + 1, bytes)) return false;
  if (bytes.size() > limit) {
    Fail(NameOf(path) + ": larger than " + std::to_string(limit) + " bytes");
    return false;
  }
  if (IsGzipped({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()})) {
    std::string plain, problem;
    if (!Gunzip(bytes, limit, plain, problem)) {
      Fail(NameOf(path) + ": " + problem);
      return false;
    }
    bytes = std::move(plain);
  }
  return true;
}

// "U+0000-U+001F, U+007F": the codes not found, runs joined.
std::string CodeRuns(const std::bitset<128>& found) {
  std::string list;
  char code[16];
  for (int first = 0; first < 128; ++first) {
    if (found[first]) continue;
    int last = first;
    while (last + 1 < 128 && !found[last + 1]) ++last;
    if (!list.empty()) list += ", ";
    std::snprintf(code, sizeof code, last > first ? "U+%04X-U+%04X" : "U+%04X", first, last);
    list += code;
    first = last;
  }
  return list;
}

int FromPsf(const ConvertArgs& args) {
  const std::string& path = args.inputs[0];
  std::string bytes;
  if (!ReadUncompressed(path, kMaxPsfBytes, bytes)) return kExitBad;
  auto as_bytes = [](const std::string& text) {
    return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  };
  GlyphSheet sheet;
  PsfFacts facts;
  if (args.by_character) {
    std::bitset<128> found;
    const PsfError error = ReadPsfFontByCharacter(as_bytes(bytes), sheet, facts, found);
    if (error != PsfError::kNone) return Fail(NameOf(path) + ": " + DescribePsfError(error, facts));
    if (!found.all())
      std::fprintf(stderr, "%s: %s: missing: %s (left empty)\n", kProgram, NameOf(path).c_str(),
                   CodeRuns(found).c_str());
    return WriteOutput(args.output, EncodeFont(sheet));
  }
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

std::string Plural(int64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// What is wrong at facts.line of a BDF font.
std::string DescribeBdfError(const BdfFacts& facts) {
  // Inside a glyph the message names it: by code, or by name before its ENCODING
  // and for ENCODING -1.
  std::string glyph;
  if (facts.in_glyph && facts.code >= 0) glyph = "glyph " + GlyphNumber(facts.code) + ": ";
  if (facts.in_glyph && facts.code < 0) {
    std::string name = facts.glyph_name;
    for (char& c : name)
      if (c < 0x20 || c > 0x7E) c = '?';  // the terminal shows the message
    glyph = "glyph '" + name + "': ";
  }
  switch (facts.error) {
    case BdfError::kNone: return "no error";
    case BdfError::kNoStartFont: return "not a BDF font: the first line is not STARTFONT";
    case BdfError::kVersion:
      return "STARTFONT " + facts.version + ": only BDF versions 2.1 and 2.2 are read";
    case BdfError::kBadNumber:
      return glyph + facts.keyword + " has a field that is not a whole number in range";
    case BdfError::kMissingField: return glyph + facts.keyword + " has too few numbers";
    case BdfError::kOutOfPlace:
      if (facts.wanted.empty()) return facts.keyword + " given a second time";
      return glyph + facts.keyword + " cannot stand here: " + facts.wanted + " must come first";
    case BdfError::kNoBoundingBox: return "STARTCHAR before the font's FONTBOUNDINGBOX";
    case BdfError::kPropertyCount:
      return "STARTPROPERTIES says " + std::to_string(facts.expected) + " properties, but " +
             (facts.found > facts.expected ? "more follow before ENDPROPERTIES"
                                           : "ENDPROPERTIES comes after " +
                                                 std::to_string(facts.found));
    case BdfError::kCharsCount:
      return "CHARS says " + Plural(facts.expected, "glyph", "glyphs") + ", but " +
             (facts.found > facts.expected ? "more follow"
                                           : "ENDFONT comes after " + std::to_string(facts.found));
    case BdfError::kNoEncoding: return glyph + "BITMAP of a glyph without ENCODING";
    case BdfError::kNoBbx: return glyph + "BITMAP of a glyph without BBX";
    case BdfError::kFewRows:
      return glyph + "ENDCHAR after " + Plural(facts.found, "BITMAP row", "BITMAP rows") +
             "; its BBX declares " + std::to_string(facts.expected);
    case BdfError::kShortRow:
      return glyph + "BITMAP row of " + Plural(facts.found, "hex digit", "hex digits") +
             "; its BBX width needs " + std::to_string(facts.expected);
    case BdfError::kWideRow:
      if (facts.found > facts.expected)
        return glyph + "BITMAP row of " + std::to_string(facts.found) +
               " hex digits is wider than its BBX: the width needs " +
               std::to_string(facts.expected);
      return glyph + "BITMAP row has ink right of its BBX width";
    case BdfError::kBadHexDigit: return glyph + "BITMAP row with a character that is not a hex digit";
    case BdfError::kMissingEndChar:
      return glyph + "ENDCHAR missing: the glyph goes on past its BBX's rows, into the next "
                     "glyph or to the end of the file";
    case BdfError::kDuplicate:
      return "a second glyph for code " + GlyphNumber(facts.code) + " (the first starts at line " +
             std::to_string(facts.first_line) + ")";
    case BdfError::kMissingEndFont: return "the file ends before ENDFONT";
    case BdfError::kTooLarge: break;  // not a line's fault: FromBdf says it
  }
  return "unknown error";
}

std::string BoxSize(const BdfFacts& facts) {
  return std::to_string(facts.box_width) + " x " + std::to_string(facts.box_height) +
         " pixels (FONTBOUNDINGBOX " + std::to_string(facts.box_width) + " " +
         std::to_string(facts.box_height) + " " + std::to_string(facts.box_x) + " " +
         std::to_string(facts.box_y) + ")";
}

int FromBdf(const ConvertArgs& args) {
  const std::string& path = args.inputs[0];
  std::string text;
  if (!ReadUncompressed(path, kMaxBdfBytes, text)) return kExitBad;
  const BdfPlace place = args.place_baseline ? BdfPlace::kBaseline : BdfPlace::kTop;
  const std::string placed = args.place_baseline ? "with its baseline under row 6" : "at the top";
  GlyphSheet sheet;
  BdfFacts facts;
  if (!ReadBdfFont(text, place, sheet, facts)) {
    if (facts.error != BdfError::kTooLarge)
      return Fail(NameOf(path) + ":" + std::to_string(facts.line) + ": " + DescribeBdfError(facts));
    const std::string glyph = "glyph " + GlyphNumber(facts.outside_code) + " (line " +
                              std::to_string(facts.line) + ")";
    if (facts.box_fits)
      return Fail(NameOf(path) + ": " + glyph + " has ink outside the 8 x 8 cell, placed " + placed);
    return Fail(NameOf(path) + ": the font's bounding box is " + BoxSize(facts) +
                " and does not fit 8 x 8 placed " + placed + ", nor does the ink of " + glyph);
  }
  std::string note;
  if (!facts.box_fits)
    note = "the bounding box " + BoxSize(facts) + " does not fit 8 x 8 placed " + placed +
           ", but every glyph's ink does: taken";
  if (facts.skipped > 0) {
    if (!note.empty()) note += "; ";
    note += Plural(facts.skipped, "glyph", "glyphs") + " outside codes 0..127 skipped";
    if (facts.unencoded > 0) note += " (" + std::to_string(facts.unencoded) + " with ENCODING -1)";
  }
  if (!note.empty()) std::fprintf(stderr, "%s: %s: %s\n", kProgram, NameOf(path).c_str(), note.c_str());
  return WriteOutput(args.output, EncodeFont(sheet));
}

int ToBdf(const ConvertArgs& args) {
  GlyphSheet sheet;
  if (!ReadFont(args.inputs[0], sheet)) return kExitBad;
  const std::string family = args.family_given  ? args.family
                             : args.inputs[0] == "-" ? std::string()
                                                     : std::filesystem::path(args.inputs[0]).stem().string();
  return WriteOutput(args.output, WriteBdfFont(sheet, family));
}

std::string AcceptedSheetSizes() {
  return "the sizes taken are " + std::to_string(kCanvasWidth) + " x " + std::to_string(kCanvasHeight) +
         " times 1 to " + std::to_string(kMaxRenderScaleRead) + " (what render writes) and " +
         std::to_string(kPlainSheetWidth) + " x " + std::to_string(kPlainSheetHeight) + " times 1 to " +
         std::to_string(kMaxPlainScaleRead) + " (a plain sheet of 16 x 8 cells of 8 x 8)";
}

int FromPng(const ConvertArgs& args) {
  const std::string& path = args.inputs[0];
  std::string png;
  if (!ReadWhole(path, kMaxPngBytes + 1, png)) return kExitBad;
  if (png.size() > kMaxPngBytes)
    return Fail(NameOf(path) + ": larger than " + std::to_string(kMaxPngBytes) + " bytes");
  int width = 0, height = 0;
  if (!PngSize(png, width, height)) return Fail(NameOf(path) + ": not a PNG image");
  // The size decides before anything is decoded, so a huge image costs nothing.
  if (ClassifySheetImage(width, height).kind == SheetImageKind::kUnknown)
    return Fail(NameOf(path) + ": an image of " + std::to_string(width) + " x " +
                std::to_string(height) + " pixels is no picture of a sheet: " + AcceptedSheetSizes());
  // Read row by row, so that no picture is ever held whole.
  SheetImageRows rows = StartSheetImage(width, height);
  std::string problem;
  if (!DecodePng(png, [&](const uint8_t* row) { return AddSheetImageRow(rows, row); }, problem))
    return Fail(NameOf(path) + ": " + problem);
  GlyphSheet sheet;
  SheetImageFacts facts;
  switch (FinishSheetImage(rows, sheet, facts)) {
    case SheetImageError::kNone: return WriteOutput(args.output, EncodeFont(sheet));
    case SheetImageError::kWrongSize:
      return Fail(NameOf(path) + ": the decoded image is " + std::to_string(width) + " x " +
                  std::to_string(height) + " pixels: " + AcceptedSheetSizes());
    case SheetImageError::kMixedSquare: break;
  }
  char colour[8];
  std::snprintf(colour, sizeof colour, "%02X%02X%02X", facts.colour & 0xFF, facts.colour >> 8 & 0xFF,
                facts.colour >> 16 & 0xFF);
  const std::string where = "glyph " + std::to_string(facts.glyph) + ", pixel (" +
                            std::to_string(facts.x) + ", " + std::to_string(facts.y) + "): ";
  const std::string at = " (image pixel " + std::to_string(facts.image_x) + ", " +
                         std::to_string(facts.image_y) + " is #" + colour + ")";
  if (facts.size.kind == SheetImageKind::kRender)
    return Fail(NameOf(path) + ": " + where +
                "its square is not wholly one of the sheet's pixel colours" + at);
  return Fail(NameOf(path) + ": " + where + "its square mixes dark and light" + at);
}

// render --text: the text drawn with the font, as a display shows it.
int RenderText(const ConvertArgs& args, const GlyphSheet& sheet) {
  RgbImage image;
  TextPreviewFacts facts;
  switch (RenderTextPreview(sheet, args.text, args.scale, image, facts)) {
    case TextPreviewError::kNone: break;
    case TextPreviewError::kNotAscii: {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", facts.code);
      return Fail("--text: the character " + std::string(code) + " '" +
                  args.text.substr(facts.offset, facts.code > 0xFFFF ? 4 : facts.code > 0x7FF ? 3 : 2) +
                  "' at byte " + std::to_string(facts.offset) +
                  " has no glyph: the font holds U+0000 to U+007F");
    }
    case TextPreviewError::kNotUtf8:
      return Fail("--text: the byte at " + std::to_string(facts.offset) + " is not UTF-8");
    case TextPreviewError::kNothing: return Fail("--text: no character to draw");
    case TextPreviewError::kTooLarge:
      return Fail("--text: the picture would be " + std::to_string(facts.width) + " x " +
                  std::to_string(facts.height) + " pixels, more than " +
                  std::to_string(kMaxPreviewPixels) + " in all");
    case TextPreviewError::kTooWide:
      return Fail("--text: the picture would be " + std::to_string(facts.width) + " x " +
                  std::to_string(facts.height) + " pixels: a PNG picture is at most " +
                  std::to_string(kMaxPreviewSide) + " pixels wide and high");
  }
  std::string png, problem;
  if (!EncodePng(image, png, problem)) return Fail(problem);
  return WriteOutput(args.output, png);
}

int Render(const ConvertArgs& args) {
  if (args.output != "-" && !EndsInPng(args.output))
    return Fail("render writes a PNG image: the output name must end in .png (or be -), not " +
                args.output);
  GlyphSheet sheet;
  if (!ReadFont(args.inputs[0], sheet)) return kExitBad;
  if (args.text_given) return RenderText(args, sheet);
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
    case ConvertCommand::kFromBdf: return FromBdf(args);
    case ConvertCommand::kToBdf: return ToBdf(args);
    case ConvertCommand::kFromPng: return FromPng(args);
  }
  return kExitBad;
}
