// Every command of glimmerdot-convert, one row each: its name, what it reads
// and writes, the options it takes, its usage and help, and its handler. The
// parser, --help and the manual page's check read this table.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "convert/cli/convert_args.h"

struct OptionInfo;

enum class OutputRule { kNone, kOptional, kRequired };

struct CommandInfo {
  std::string_view name;
  std::string_view usage;   // after the program's name
  std::string_view help;    // its text in --help, lines after the first indented
  size_t inputs;            // the files it reads
  OutputRule output;
  std::string_view options;  // the names of the options it takes besides -o, by spaces
  // Reads the positional words after its files (transform's operations) from
  // words[i], moving i to the last word taken; null: there are none.
  bool (*read_word)(std::span<const std::string> words, size_t& i, ConvertArgs& args,
                    std::string& problem);
  // What must hold across its options once all are read; null: nothing.
  bool (*finish)(ConvertArgs& args, std::string& problem);
  int (*run)(const ConvertArgs& args);  // the exit status
};

std::span<const CommandInfo> Commands();

// Null for an unknown name.
const CommandInfo* FindCommand(std::string_view name);

// Whether `command` takes `option`.
bool TakesOption(const CommandInfo& command, const OptionInfo& option);

// "export, import and check": the commands that take `option`.
std::string CommandsTaking(const OptionInfo& option);

// "usage: glimmerdot-convert USAGE".
std::string UsageLine(const CommandInfo& command);
