// The command line of glimmerdot-convert: a command, its files and options.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "convert/exports/export_formats.h"
#include "convert/glyphs/glyph_transform.h"

enum class ConvertCommand {
  kHelp,
  kVersion,
  kExport,
  kImport,
  kCheck,
  kFromPsf,
  kRender,
  kFromBdf,
  kToBdf,
  kFromPng,
  kTransform,
};

inline constexpr int kMaxScale = 8;

struct ConvertArgs {
  ConvertCommand command = ConvertCommand::kHelp;
  std::vector<std::string> inputs;  // "-" is standard input
  std::string output = "-";         // "-" is standard output
  int scale = 1;                    // render only
  // export, import and check: the format and what the export holds.
  const FormatInfo* format = &ExportFormats()[0];
  ExportOptions export_options;
  bool text_given = false;          // render --text
  std::string text;
  bool place_baseline = false;      // from-bdf --place baseline (top by default)
  bool family_given = false;        // to-bdf --family
  std::string family;
  bool by_character = false;        // from-psf --by-character (by position by default)
  GlyphSet glyphs;                  // transform: the glyphs its operations change
  std::vector<GlyphOperation> operations;  // transform: run left to right
};

// The arguments after the program's name. False, with `problem` saying what
// is wrong, for a command line that cannot be run.
bool ParseConvertArgs(std::span<const std::string> args, ConvertArgs& parsed,
                      std::string& problem);

// Splits "--name=value" into name and value; other words have no value.
std::string_view OptionName(std::string_view word, std::optional<std::string_view>& value);

// An option's value: the one after "=", or else the next word, words[++i].
// False with `problem` set when there is none.
bool TakeOptionValue(std::span<const std::string> words, size_t& i, std::string_view name,
                     std::optional<std::string_view>& value, std::string& problem);

// -o's value, given once and not empty, into `parsed.output`.
bool TakeOutput(std::string_view value, bool& have_output, ConvertArgs& parsed, std::string& problem);

// The text of --help.
std::string ConvertUsage();
