#include "convert/convert_args.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "convert/transform_args.h"

namespace {

struct CommandInfo {
  std::string_view name;
  ConvertCommand command;
  size_t inputs;         // how many files it reads
  bool needs_output;     // -o is required
  bool takes_output;     // -o is allowed
  std::string_view usage;
};

constexpr CommandInfo kCommands[] = {
    {"export", ConvertCommand::kExport, 1, false, true, "export FONT.chr [-o OUT.txt]"},
    {"import", ConvertCommand::kImport, 1, true, true, "import EXPORT.txt -o FONT.chr"},
    {"check", ConvertCommand::kCheck, 2, false, false, "check FONT.chr EXPORT.txt"},
    {"from-psf", ConvertCommand::kFromPsf, 1, true, true,
     "from-psf CONSOLE.psf[.gz] -o FONT.chr"},
    {"render", ConvertCommand::kRender, 1, true, true, "render FONT.chr -o OUT.png [--scale N]"},
    {"transform", ConvertCommand::kTransform, 1, true, true, kTransformUsage},
};

const CommandInfo* FindCommand(std::string_view name) {
  for (const CommandInfo& info : kCommands)
    if (info.name == name) return &info;
  return nullptr;
}

std::optional<int> ParseScale(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > kMaxScale)
    return std::nullopt;
  return value;
}

// Splits "--name=value" into name and value; other words have no value.
std::string_view OptionName(std::string_view word, std::optional<std::string_view>& value) {
  value.reset();
  const size_t equals = word.find('=');
  if (word.starts_with("--") && equals != std::string_view::npos) {
    value = word.substr(equals + 1);
    return word.substr(0, equals);
  }
  return word;
}

}  // namespace

bool ParseConvertArgs(std::span<const std::string> args, ConvertArgs& parsed,
                      std::string& problem) {
  parsed = {};
  // --help and --version win wherever they stand, before anything is checked.
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (arg == "--help" || arg == "-h" || arg == "--version") {
      parsed.command = arg == "--version" ? ConvertCommand::kVersion : ConvertCommand::kHelp;
      return true;
    }
  }
  if (args.empty()) {
    problem = "no command given";
    return false;
  }
  const CommandInfo* info = FindCommand(args[0]);
  if (info == nullptr) {
    problem = "unknown command '" + args[0] + "'";
    return false;
  }
  parsed.command = info->command;
  // Its operations follow the font, so transform reads its words its own way.
  if (info->command == ConvertCommand::kTransform)
    return ParseTransformArgs(args.subspan(1), parsed, problem);

  bool have_output = false, have_scale = false, operands_only = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (operands_only || word == "-" || !word.starts_with("-")) {
      parsed.inputs.push_back(word);
      continue;
    }
    if (word == "--") {
      operands_only = true;
      continue;
    }
    std::optional<std::string_view> value;
    const std::string_view name = OptionName(word, value);
    const bool is_output = name == "-o" || name == "--output";
    const bool is_scale = name == "--scale";
    if (!is_output && !is_scale) {
      problem = "unknown option '" + word + "'";
      return false;
    }
    if (!value) {
      if (i + 1 == args.size()) {
        problem = std::string(name) + " needs a value";
        return false;
      }
      value = args[++i];
    }
    if (is_output) {
      if (!info->takes_output) {
        problem = std::string(info->name) + " writes no file: -o does not go with it";
        return false;
      }
      if (have_output || value->empty()) {
        problem = have_output ? "-o given twice" : "-o needs a file name";
        return false;
      }
      have_output = true;
      parsed.output = *value;
    } else {
      if (info->command != ConvertCommand::kRender) {
        problem = "--scale goes only with render";
        return false;
      }
      const std::optional<int> scale = ParseScale(*value);
      if (have_scale || !scale) {
        problem = have_scale ? "--scale given twice"
                             : "--scale takes a whole number from 1 to " + std::to_string(kMaxScale);
        return false;
      }
      have_scale = true;
      parsed.scale = *scale;
    }
  }

  if (parsed.inputs.size() != info->inputs) {
    problem = "usage: glimmerdot-convert " + std::string(info->usage);
    return false;
  }
  if (info->needs_output && !have_output) {
    problem = std::string(info->name) + " needs -o OUT: usage: glimmerdot-convert " +
              std::string(info->usage);
    return false;
  }
  if (info->inputs == 2 && parsed.inputs[0] == "-" && parsed.inputs[1] == "-") {
    problem = "only one of the two files can be standard input";
    return false;
  }
  return true;
}

std::string ConvertUsage() {
  std::string text = "Usage:\n";
  for (const CommandInfo& info : kCommands) text += "  glimmerdot-convert " + std::string(info.usage) + "\n";
  text +=
      "  glimmerdot-convert --help | --version\n"
      "\n"
      "Converts the fonts of the Glimmerdot editor (.chr, 1024 bytes: 128 glyphs of 8 x 8\n"
      "pixels) for build pipelines.\n"
      "\n"
      "  export    write the font as the editor's Export does: 128 \"  dt  \" lines\n"
      "            (to standard output without -o)\n"
      "  import    read such an export back into a font file; any line that is not\n"
      "            in the export format is an error, and nothing is written\n"
      "  check     exit 0 when the export matches the font; otherwise exit 1 and\n"
      "            list the numbers of the glyphs that differ on standard output\n"
      "  from-psf  take glyphs 0..127 of an 8 x 8 Linux console font (PSF1 or PSF2,\n"
      "            gzip-compressed or not)\n"
      "  render    draw the font as the editor's canvas shows it, as a PNG image;\n"
      "            --scale N (1 to " + std::to_string(kMaxScale) + ") enlarges every pixel N times\n"
      "  transform change glyphs by the operations, left to right, each on every\n"
      "            listed glyph in its own 8 x 8 cell; -o may name FONT.chr itself\n"
      "\n"
      "  -o, --output FILE  the file to write; - is standard output\n"
      "  -                  in place of an input file: standard input\n"
      "  --glyphs LIST      transform: the glyphs to change (all 128 without it), as\n"
      "                     numbers and ranges separated by commas, each number\n"
      "                     decimal, 0x hex or a quoted character: 0x41-0x5A,'?',48-57\n"
      "\n"
      "Operations of transform:\n" +
      TransformOperationsHelp() +
      "\n"
      "An output file is replaced only once it is complete. Exit status: 0 success,\n"
      "1 a check found differences, 2 bad usage or input (the message on standard error).\n";
  return text;
}
