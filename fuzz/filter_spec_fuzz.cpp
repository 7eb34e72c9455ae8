// The filter scan on any text: it must not crash, and what it gives must be
// what the text says. The scan is checked against a rebuilt text: joining the
// names and pattern fields again with "|" and ";" gives a prefix of the input
// (with "*" standing for "*.*").
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/filter_spec.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view filter_spec(reinterpret_cast<const char*>(data), size);
  const std::vector<FileFilter> filters = ScanFilterSpec(filter_spec);

  size_t bars = 0;
  for (char c : filter_spec) bars += c == '|';
  Check(filters.size() == (bars + 1) / 2);

  // Walk the text again, field by field, and compare.
  size_t at = 0;
  for (const FileFilter& filter : filters) {
    Check(filter.name.find('|') == std::string::npos);
    Check(filter_spec.substr(at, filter.name.size()) == filter.name);
    at += filter.name.size();
    Check(at < filter_spec.size() && filter_spec[at] == '|');
    ++at;
    Check(!filter.patterns.empty());
    for (size_t i = 0; i < filter.patterns.size(); ++i) {
      const std::string& pattern = filter.patterns[i];
      Check(pattern.find_first_of("|;") == std::string::npos);
      Check(pattern != "*.*");
      const std::string_view original =
          pattern == "*" && filter_spec.substr(at, 3) == "*.*" ? filter_spec.substr(at, 3) : filter_spec.substr(at, pattern.size());
      Check(original == pattern || (pattern == "*" && original == "*.*"));
      at += original.size();
      const bool last = i + 1 == filter.patterns.size();
      if (!last) {
        Check(filter_spec[at] == ';');
      } else {
        Check(at == filter_spec.size() || filter_spec[at] == '|');
      }
      ++at;
    }
  }
  // Whatever is left is one trailing display name, without "|".
  if (at < filter_spec.size()) Check(filter_spec.substr(at).find('|') == std::string_view::npos);
  return 0;
}
