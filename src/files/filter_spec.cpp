#include "files/filter_spec.h"

namespace {

// "*.*" would hide names without a dot, so the all-files pattern becomes "*".
void AddPattern(FileFilter& filter, std::string_view pattern) {
  filter.patterns.emplace_back(pattern == "*.*" ? std::string_view("*") : pattern);
}

}  // namespace

std::vector<FileFilter> ScanFilterSpec(std::string_view filter_spec) {
  std::vector<FileFilter> filters;
  bool in_patterns = false;
  bool have_filter = false;  // filters.back() is the current one
  size_t token = 0;
  for (size_t i = 0; i < filter_spec.size(); ++i) {
    const std::string_view text = filter_spec.substr(token, i - token);
    if (filter_spec[i] == '|') {
      if (!in_patterns) {
        filters.push_back(FileFilter{std::string(text), {}});
        have_filter = true;
      } else {
        AddPattern(filters.back(), text);
      }
      in_patterns = !in_patterns;
      token = i + 1;
    } else if (filter_spec[i] == ';' && in_patterns && have_filter) {
      AddPattern(filters.back(), text);
      token = i + 1;
    }
  }
  if (have_filter && in_patterns) AddPattern(filters.back(), filter_spec.substr(token));
  return filters;
}
