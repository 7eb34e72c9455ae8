// Reading any text back as an export: it is taken only when it is exactly what
// the export writes for the sheet it gives (a label line and comments aside),
// and a refusal names a place in it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "convert/exports/export_formats.h"
#include "files/code_export.h"

namespace {

// The text without a label line before the table and without the comments.
std::string WithoutLabelAndComments(std::string_view text) {
  if (!text.empty() && text[0] != ' ') text.remove_prefix(text.find('\n') + 1);
  std::string plain;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    plain += line.substr(0, line.find(" ; "));
    if (end == std::string_view::npos) break;
    plain += '\n';
    text.remove_prefix(end + 1);
  }
  return plain;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  GlyphSheet sheet;
  ExportParseError error;
  if (ReadExport(*FindFormat("dt"), text, ExportOptions{}, sheet, error)) {
    if (FormatCodeExport(sheet) != WithoutLabelAndComments(text)) std::abort();
    return 0;
  }
  if (error.kind == ExportError::kNone || error.line < 1 || error.column < 1) std::abort();
  if (DescribeExportError(error).empty()) std::abort();
  return 0;
}
