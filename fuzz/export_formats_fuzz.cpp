// Reading any bytes as an export in any format, layout and range of the
// table (chosen by the first two bytes): a file that is taken gives a sheet
// whose own export is taken again and gives the same sheet, and a refusal
// names a place in a text in words harmless on a terminal; a format of a
// source's own font read by character too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "convert/exports/export_formats.h"
#include "harmless_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const auto formats = ExportFormats();
  const auto layouts = GlyphLayouts();
  const FormatInfo& format = formats[data[0] % formats.size()];
  if (!format.glyphs) return 0;
  ExportOptions options;
  options.layout = layouts[(data[0] / formats.size()) % layouts.size()].layout;
  if (!TakesLayout(format, options.layout)) options.layout = FindLayout(format.layouts.substr(0, format.layouts.find(' ')))->layout;
  if (format.first >= 0) {
    options.first = format.first;
    options.last = format.last;
  }
  if ((data[1] & 0x80) && format.fixed_range.empty()) options.first = options.last = data[1] & 0x7F;
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

  GlyphSheet sheet;
  ExportParseError error;
  if (ReadExport(format, text, options, sheet, error)) {
    GlyphSheet again;
    if (!ReadExport(format, WriteExport(format, sheet, options), options, again, error)) std::abort();
    if (std::memcmp(again.bytes, sheet.bytes, sizeof sheet.bytes) != 0) std::abort();
    return 0;
  }
  if (error.kind == ExportError::kNone || !HarmlessMessage(DescribeExportError(error), 1000)) std::abort();
  if (format.text && (error.line < 1 || error.column < 1)) std::abort();
  // As a source's own font, by character, as check and info read it: a font
  // that export writes again as the same text, or a refusal in words.
  if (format.by_character) {
    ExportOptions own = options;
    own.by_character = true;
    own.by_code_character = (data[1] & 0x40) != 0;
    own.cell = {1 + data[1] % 24, 1 + data[1] / 4 % 32};
    Font font;
    if (ReadExport(format, text, own, font, error)) {
      if (WriteExport(format, font, own) != text && !format.text) std::abort();
    } else if (error.kind == ExportError::kNone) {
      std::abort();
    }
  }
  return 0;
}
