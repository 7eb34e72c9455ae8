// render and from-png: pictures of the sheet out and back in, and text
// drawn with the font.
#include <cctype>

#include "convert/cli/handlers.h"
#include "convert/cli/io.h"
#include "convert/edges/png_gdkpixbuf.h"
#include "convert/fonts/sheet_image.h"
#include "convert/glyphs/text_preview.h"
#include "files/font_file.h"

namespace {

// Beyond any PNG picture of the sizes taken.
constexpr size_t kMaxPngBytes = 64 << 20;

bool EndsInPng(const std::string& path) {
  if (path.size() <= 4) return false;
  std::string extension = path.substr(path.size() - 4);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".png";
}

int WritePng(const std::string& path, const RgbImage& image) {
  std::string png, problem;
  if (!EncodePng(image, png, problem)) return Fail(problem);
  return WriteOutput(path, png);
}

}  // namespace

int RunRender(const ConvertArgs& args) {
  if (args.output != "-" && !EndsInPng(args.output))
    return Fail("render writes a PNG image: the output name must end in .png (or be -), not " +
                NameOf(args.output));
  GlyphSheet sheet;
  if (!ReadFont(args.inputs[0], sheet)) return kExitBad;
  if (!args.text_given) return WritePng(args.output, RenderSheetImage(sheet, args.scale));
  RgbImage image;
  TextPreviewFacts facts;
  const TextPreviewError error = RenderTextPreview(sheet, args.text, args.scale, image, facts);
  if (error != TextPreviewError::kNone) return Fail("--text: " + DescribeTextPreviewError(error, facts, args.text));
  return WritePng(args.output, image);
}

int RunFromPng(const ConvertArgs& args) {
  const std::string& path = args.inputs[0];
  std::string png;
  if (!ReadUpTo(path, kMaxPngBytes + 1, png)) return kExitBad;
  if (png.size() > kMaxPngBytes) return Fail(NameOf(path) + ": larger than " + std::to_string(kMaxPngBytes) + " bytes");
  int width = 0, height = 0;
  if (!PngSize(png, width, height)) return Fail(NameOf(path) + ": not a PNG image");
  // The size decides before anything is decoded, so a huge image costs nothing.
  if (ClassifySheetImage(width, height).kind == SheetImageKind::kUnknown)
    return Fail(NameOf(path) + ": an image of " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels is no picture of a sheet: " + AcceptedSheetSizes());
  RgbImage image;
  std::string problem;
  if (!DecodePng(png, image, problem)) return Fail(NameOf(path) + ": " + problem);
  GlyphSheet sheet;
  SheetImageFacts facts;
  const SheetImageError error = ReadSheetImage(image, sheet, facts);
  if (error != SheetImageError::kNone) return Fail(NameOf(path) + ": " + DescribeSheetImageError(error, image, facts));
  return WriteOutput(args.output, EncodeFont(sheet));
}
