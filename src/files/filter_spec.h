// File-type filters described by one text: display names and pattern fields
// alternating, each separated from the next by "|"; a pattern field may hold
// several glob patterns separated by ";".
#pragma once

#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kFontFilterSpec = "Font Files (*.chr)|*.chr|Все файлы|*.*";
inline constexpr std::string_view kTextFilterSpec = "Text Files (*.txt)|*.txt|Все файлы|*.*";

struct FileFilter {
  std::string name;
  std::vector<std::string> patterns;  // "*.*" already turned into "*"
  bool operator==(const FileFilter&) const = default;
};

// The filters of `filter_spec`, numbered by their place in the result. A text without
// any "|" gives none, and a display name not followed by a "|" is dropped.
std::vector<FileFilter> ScanFilterSpec(std::string_view filter_spec);
