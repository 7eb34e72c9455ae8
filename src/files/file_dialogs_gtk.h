// The file choosers and the message window. Paths are handed over byte for
// byte as the chooser gives them (the file system's encoding), so names that
// are not valid UTF-8 still reach the C library unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "files/safe_write.h"

// Runs a modal chooser and returns the chosen path, or "" when it was left by
// any way other than its accept button. Filters come from `filter_spec`; the
// one numbered `preselect` starts active.
std::string ChooseOpenFile(const std::string& title, const std::string& default_path,
                           std::string_view filter_spec, int32_t preselect);
std::string ChooseSaveFile(const std::string& title, const std::string& default_path,
                           std::string_view filter_spec, int32_t preselect);

// The number of the filter that was active when the last chooser closed (0
// when none was).
int32_t SelectedFilterIndex();

// `path` with `extension` appended when filter 0 was left active and the
// path has no extension of its own.
std::string ApplyDefaultExtension(const std::string& path, std::string_view extension);

// Shows `text` with one OK button and waits until it is closed: 1 when OK
// closed it, 0 when the window was destroyed otherwise.
int ShowMessage(const std::string& title, const std::string& text);

// The message for a failed save or export: "Ошибка при создании файла" when
// no file could be created, "Ошибка при записи файла" when writing failed or
// an existing file could not be replaced (no temporary file beside it, or
// its owner, group or ACL could not be kept);
// nothing for kOk.
void ReportWriteResult(WriteResult result);
