// Reading any text back as an export: it is taken only when it is exactly what
// the export writes for the sheet it gives, and a refusal names a place in it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "convert/export_parse.h"
#include "files/code_export.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  GlyphSheet sheet;
  ExportParseError error;
  if (ParseCodeExport(text, sheet, error)) {
    if (FormatCodeExport(sheet) != text) std::abort();
    return 0;
  }
  if (error.kind == ExportError::kNone || error.line < 1 || error.column < 1) std::abort();
  if (DescribeExportError(error).empty()) std::abort();
  return 0;
}
