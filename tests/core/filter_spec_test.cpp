// The scan of a filter description text into named filters with patterns.
#include <gtest/gtest.h>

#include "files/filter_spec.h"

namespace {

using Filters = std::vector<FileFilter>;

TEST(FilterSpec, ScanGivesNamesAndPatternsInOrder) {
  struct Case {
    std::string_view filter_spec;
    Filters filters;
  };
  const Case cases[] = {
      {kFontFilterSpec, {{"Font Files (*.chr)", {"*.chr"}}, {"Все файлы", {"*"}}}},
      {kTextFilterSpec, {{"Text Files (*.txt)", {"*.txt"}}, {"Все файлы", {"*"}}}},
      // Several patterns in one field; "*.*" becomes "*" wherever it stands.
      {"Fonts|*.chr;*.CHR;*.*|Other|*.bin", {{"Fonts", {"*.chr", "*.CHR", "*"}}, {"Other", {"*.bin"}}}},
      // Only exactly "*.*" is changed.
      {"A|*.*.*;x*.*", {{"A", {"*.*.*", "x*.*"}}}},
      // ";" is an ordinary character in a name.
      {"a;b|*.x;*.y", {{"a;b", {"*.x", "*.y"}}}},
      // No "|" at all: no filter, whatever the text holds.
      {"Font Files (*.chr)", {}},
      {"*.chr;*.txt", {}},
      {"", {}},
      // A trailing name without its "|" is dropped.
      {"A|*.a|B", {{"A", {"*.a"}}}},
      {"A|*.a|B;C", {{"A", {"*.a"}}}},
      // A name followed by "|" and nothing: one empty pattern.
      {"A|", {{"A", {""}}}},
      // Empty fields are kept as they stand.
      {"|*.a", {{"", {"*.a"}}}},
      {"A|*.a;;*.b;", {{"A", {"*.a", "", "*.b", ""}}}},
      {"A||B|*.b", {{"A", {""}}, {"B", {"*.b"}}}},
      {"A|*.a|B|", {{"A", {"*.a"}}, {"B", {""}}}},
  };
  for (const Case& c : cases) {
    const Filters got = ScanFilterSpec(c.filter_spec);
    EXPECT_EQ(got, c.filters) << "filter_spec: " << c.filter_spec;
  }
}

}  // namespace
