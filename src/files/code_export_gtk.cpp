#include "files/code_export_gtk.h"

#include <string>

#include "files/code_export.h"
#include "files/file_dialogs_gtk.h"
#include "files/filter_spec.h"
#include "files/safe_write.h"

void ExportCode(const GlyphSheet& sheet) {
  const std::string chosen = ChooseSaveFile("", "", kTextFilterSpec, 0);
  if (chosen.empty()) return;
  const std::string path = ApplyDefaultExtension(chosen, ".txt");
  ReportWriteResult(WriteFileSafely(path, FormatCodeExport(sheet)));
}
