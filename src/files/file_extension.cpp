#include "files/file_extension.h"

std::string FileExtension(std::string_view path) {
  const size_t slash = path.rfind('/');
  const size_t name = slash == std::string_view::npos ? 0 : slash + 1;
  const size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || dot < name) return "";
  const std::string_view rest = path.substr(dot + 1);
  return std::string(rest.substr(0, rest.find('"')));
}

std::string WithDefaultExtension(std::string_view path, std::string_view extension,
                                 int selected_filter) {
  std::string result(path);
  if (selected_filter == 0 && FileExtension(path).empty()) result += extension;
  return result;
}
