// Looking rows of a table up by their `name`, and listing the names.
#pragma once

#include <span>
#include <string>
#include <string_view>

// The row named `name`; null when there is none.
template <typename Row>
const Row* FindRow(std::span<const Row> rows, std::string_view name) {
  for (const Row& row : rows)
    if (row.name == name) return &row;
  return nullptr;
}

// "a, b, c": every row's name, for messages.
template <typename Row>
std::string RowNames(std::span<const Row> rows) {
  std::string names;
  for (const Row& row : rows) names += (names.empty() ? "" : ", ") + std::string(row.name);
  return names;
}
