// Every option of glimmerdot-convert, one row each: its name, its value, how
// it is applied and its line in --help. The commands name the options they
// take; the parser and --help read this table.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "convert/cli/convert_args.h"

struct OptionInfo {
  std::string_view name;        // "--scale"
  std::string_view short_name;  // "-o", or empty
  std::string_view value;       // what --help calls its value ("N"); empty: it takes none
  // Puts the value into the command line's arguments; false with `problem` set.
  bool (*apply)(std::string_view value, ConvertArgs& args, std::string& problem);
  std::string_view help;        // its text in --help; lines after the first indented
};

std::span<const OptionInfo> ConvertOptions();

// By its name or short name; null for an unknown one.
const OptionInfo* FindOption(std::string_view name);

// How messages name it: "-o" for --output.
std::string_view ShownName(const OptionInfo& option);
