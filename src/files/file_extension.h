// The extension of a chosen path, and the rule that adds a default one.
#pragma once

#include <string>
#include <string_view>

// The text after the last "." of the path's last component, up to the end or
// to the first double quote after that "."; "" when there is none. A "." in a
// folder name does not count.
std::string FileExtension(std::string_view path);

// `path` with `extension` (dot included) appended when filter 0 was the
// selected filter and the path has no extension; otherwise `path` unchanged.
std::string WithDefaultExtension(std::string_view path, std::string_view extension,
                                 int selected_filter);
