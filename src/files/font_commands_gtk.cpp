#include "files/font_commands_gtk.h"

#include <cstdint>
#include <string>
#include <vector>

#include "editor/draw_sheet.h"
#include "files/file_dialogs_gtk.h"
#include "files/filter_spec.h"
#include "files/font_file.h"
#include "files/safe_write.h"

void LoadFont(GlyphSheet& sheet) {
  const std::string path = ChooseOpenFile("", "", kFontFilterSpec, 0);
  if (path.empty()) return;
  std::vector<uint8_t> bytes;
  if (ReadFontFile(path, bytes) != ReadResult::kOk) {
    ShowMessage("", "Ошибка при открытии файла");
    return;
  }
  // Only now that every byte is in hand is the sheet replaced.
  DecodeFont(bytes, sheet);
  DrawSheet(sheet, kSheetCanvasId, -1, -1);
}

void SaveFont(const GlyphSheet& sheet) {
  const std::string chosen = ChooseSaveFile("", "", kFontFilterSpec, 0);
  if (chosen.empty()) return;
  const std::string path = ApplyDefaultExtension(chosen, ".chr");
  ReportWriteResult(WriteFileSafely(path, EncodeFont(sheet)));
}
