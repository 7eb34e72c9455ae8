#include "convert/cli/convert_args.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "convert/glyphs/glyph_list.h"
#include "convert/cli/transform_args.h"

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
    {"export", ConvertCommand::kExport, 1, false, true,
     "export FONT.chr [-o OUT] [--format F] [--layout L] [--range A-B] [--name ID] [--comments]"},
    {"import", ConvertCommand::kImport, 1, true, true,
     "import FILE -o FONT.chr [--format F] [--layout L] [--range A-B]"},
    {"check", ConvertCommand::kCheck, 2, false, false,
     "check FONT.chr FILE [--format F] [--layout L] [--range A-B]"},
    {"from-psf", ConvertCommand::kFromPsf, 1, true, true,
     "from-psf CONSOLE.psf[.gz] -o FONT.chr [--by-position | --by-character]"},
    {"render", ConvertCommand::kRender, 1, true, true,
     "render FONT.chr -o OUT.png [--scale N] [--text TEXT]"},
    {"from-bdf", ConvertCommand::kFromBdf, 1, true, true,
     "from-bdf FONT.bdf -o FONT.chr [--place top|baseline]"},
    {"to-bdf", ConvertCommand::kToBdf, 1, true, true, "to-bdf FONT.chr -o FONT.bdf [--family NAME]"},
    {"from-png", ConvertCommand::kFromPng, 1, true, true, "from-png SHEET.png -o FONT.chr"},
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

// "A-B" with A <= B (or one glyph, A), its numbers in the forms of a glyph
// list; false for anything else.
bool ParseRange(std::string_view text, ExportOptions& options) {
  GlyphRange range;
  if (ParseGlyphRange(text, range).problem != GlyphListProblem::kNone) return false;
  options.first = range.first;
  options.last = range.last;
  return true;
}

// The keywords of C99, which no array can be named.
bool IsCKeyword(std::string_view word) {
  for (std::string_view keyword :
       {"auto", "break", "case", "char", "const", "continue", "default", "do", "double", "else",
        "enum", "extern", "float", "for", "goto", "if", "inline", "int", "long", "register",
        "restrict", "return", "short", "signed", "sizeof", "static", "struct", "switch", "typedef",
        "union", "unsigned", "void", "volatile", "while", "_Bool", "_Complex", "_Imaginary"})
    if (word == keyword) return true;
  return false;
}

// The options whose value may follow as the next word.
bool TakesValue(std::string_view word) {
  for (std::string_view option : {"-o", "--output", "--scale", "--text", "--place", "--family",
                                  "--format", "--layout", "--range", "--name", "--glyphs"})
    if (word == option) return true;
  return false;
}

bool TakesExportOptions(ConvertCommand command) {
  return command == ConvertCommand::kExport || command == ConvertCommand::kImport ||
         command == ConvertCommand::kCheck;
}

// The options of export, import and check; false with `problem` set.
bool ApplyExportOption(std::string_view name, std::string_view value, ConvertArgs& parsed,
                       std::string& problem) {
  ExportOptions& options = parsed.export_options;
  if (name == "--format") {
    parsed.format = FindFormat(value);
    if (parsed.format == nullptr)
      problem = "--format: unknown format '" + std::string(value) + "'; the formats are " + FormatNames();
  } else if (name == "--layout") {
    const LayoutInfo* layout = FindLayout(value);
    if (layout == nullptr)
      problem = "--layout: unknown layout '" + std::string(value) + "'; the layouts are " + LayoutNames();
    else
      options.layout = layout->layout;
  } else if (name == "--range") {
    if (!ParseRange(value, options))
      problem = "--range takes A-B or one glyph, numbers in decimal, 0x hex or a quoted character with 0 <= A <= B <= " +
                std::to_string(kGlyphCount - 1) + ", not '" + std::string(value) + "'";
  } else if (name == "--name") {
    if (!IsIdentifier(value))
      problem = "--name takes an identifier (a letter or _, then letters, digits and _), not '" +
                std::string(value) + "'";
    else if (IsCKeyword(value))
      problem = "--name: '" + std::string(value) + "' is a C keyword, so the C array could not have it";
    else
      options.name = value;
  }
  return problem.empty();
}

}  // namespace

bool TakeOptionValue(std::span<const std::string> words, size_t& i, std::string_view name,
                     std::optional<std::string_view>& value, std::string& problem) {
  if (value) return true;
  if (i + 1 == words.size()) {
    problem = std::string(name) + " needs a value";
    return false;
  }
  value = words[++i];
  return true;
}

bool TakeOutput(std::string_view value, bool& have_output, ConvertArgs& parsed, std::string& problem) {
  if (have_output || value.empty()) {
    problem = have_output ? "-o given twice" : "-o needs a file name";
    return false;
  }
  have_output = true;
  parsed.output = value;
  return true;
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

bool ParseConvertArgs(std::span<const std::string> args, ConvertArgs& parsed,
                      std::string& problem) {
  parsed = {};
  // --help and --version win wherever they stand, before anything is checked,
  // unless they are another option's value (render --text --help).
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") break;
    if (arg == "--help" || arg == "-h" || arg == "--version") {
      parsed.command = arg == "--version" ? ConvertCommand::kVersion : ConvertCommand::kHelp;
      return true;
    }
    if (TakesValue(arg)) ++i;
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

  bool have_output = false, have_scale = false, have_place = false, have_order = false;
  bool operands_only = false;
  auto only_with = [&](std::string_view option, ConvertCommand command, std::string_view name) {
    if (info->command == command) return true;
    problem = std::string(option) + " goes only with " + std::string(name);
    return false;
  };
  std::vector<std::string_view> given;  // the export options seen, for "given twice"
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
    if (name == "--by-position" || name == "--by-character") {
      if (value) {
        problem = std::string(name) + " takes no value";
        return false;
      }
      if (!only_with(name, ConvertCommand::kFromPsf, "from-psf")) return false;
      if (have_order) {
        problem = "--by-position and --by-character: give one of them, once";
        return false;
      }
      have_order = true;
      parsed.by_character = name == "--by-character";
      continue;
    }
    const bool is_output = name == "-o" || name == "--output";
    const bool is_scale = name == "--scale";
    const bool is_text = name == "--text", is_place = name == "--place";
    const bool is_family = name == "--family";
    const bool is_export_option = name == "--format" || name == "--layout" || name == "--range" ||
                                  name == "--name" || name == "--comments";
    if (!is_output && !is_scale && !is_text && !is_place && !is_family && !is_export_option) {
      problem = "unknown option '" + word + "'";
      return false;
    }
    if (is_export_option) {
      if (!TakesExportOptions(info->command)) {
        problem = std::string(name) + " goes only with export, import and check";
        return false;
      }
      for (std::string_view seen : given)
        if (seen == name) {
          problem = std::string(name) + " given twice";
          return false;
        }
      given.push_back(name);
      if (name == "--comments") {
        if (value) {
          problem = "--comments takes no value";
          return false;
        }
        parsed.export_options.comments = true;
        continue;
      }
    }
    if (!TakeOptionValue(args, i, name, value, problem)) return false;
    if (is_export_option) {
      if (!ApplyExportOption(name, *value, parsed, problem)) return false;
    } else if (is_output) {
      if (!info->takes_output) {
        problem = std::string(info->name) + " writes no file: -o does not go with it";
        return false;
      }
      if (!TakeOutput(*value, have_output, parsed, problem)) return false;
    } else if (is_text) {
      if (!only_with(name, ConvertCommand::kRender, "render")) return false;
      if (parsed.text_given) {
        problem = "--text given twice";
        return false;
      }
      parsed.text_given = true;
      parsed.text = *value;
    } else if (is_place) {
      if (!only_with(name, ConvertCommand::kFromBdf, "from-bdf")) return false;
      if (have_place || (*value != "top" && *value != "baseline")) {
        problem = have_place ? "--place given twice" : "--place takes top or baseline";
        return false;
      }
      have_place = true;
      parsed.place_baseline = *value == "baseline";
    } else if (is_family) {
      if (!only_with(name, ConvertCommand::kToBdf, "to-bdf")) return false;
      if (parsed.family_given || value->empty()) {
        problem = parsed.family_given ? "--family given twice" : "--family needs a name";
        return false;
      }
      parsed.family_given = true;
      parsed.family = *value;
    } else {
      if (!only_with(name, ConvertCommand::kRender, "render")) return false;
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
  const FormatInfo& format = *parsed.format;
  if (!format.text && (!parsed.export_options.name.empty() || parsed.export_options.comments)) {
    problem = std::string(parsed.export_options.comments ? "--comments" : "--name") +
              " does not go with --format " + std::string(format.name) + ": raw bytes hold no names or comments";
    return false;
  }
  if (!format.any_layout && parsed.export_options.layout != GlyphLayout::kColumns) {
    problem = "--format " + std::string(format.name) + " has a fixed layout: --layout takes only columns with it";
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
      "  export    write the font in a format (to standard output without -o); without\n"
      "            options as the editor's Export does: 128 \"  dt  \" lines\n"
      "  import    read such an export back into a font file; anything that export\n"
      "            would not write with the same options is an error, and nothing\n"
      "            is written\n"
      "  check     exit 0 when the export matches the font; otherwise exit 1 and\n"
      "            show every glyph that differs, the font's picture beside the file's\n"
      "  from-psf  take glyphs 0..127 of an 8 x 8 Linux console font (PSF1 or PSF2,\n"
      "            gzip-compressed or not): by their position in the font\n"
      "            (--by-position, the default), or with --by-character the glyph of\n"
      "            each character U+0000..U+007F that the font's Unicode table names;\n"
      "            the characters it lacks are listed and stay empty\n"
      "  render    draw the font as the editor's canvas shows it, as a PNG image;\n"
      "            --scale N (1 to " + std::to_string(kMaxScale) + ") enlarges every pixel N times;\n"
      "            --text TEXT draws TEXT with the font instead, as an 8-pixel-high\n"
      "            display shows it (ASCII only, a newline starts a new line)\n"
      "  from-bdf  take the glyphs of codes 0..127 of a BDF font (gzip-compressed or\n"
      "            not), each placed in its 8 x 8 cell on the font's common baseline:\n"
      "            --place top (the default) puts the top of the font's bounding box\n"
      "            on row 0, --place baseline the baseline under row 6\n"
      "  to-bdf    write the font as a BDF 2.1 font of 128 glyphs; --family NAME names\n"
      "            it (by default the file's name without its extension)\n"
      "  from-png  read a picture of the sheet back: what render writes at any scale,\n"
      "            or a plain sheet of 128 x 64 pixels times a whole factor (16 x 8\n"
      "            cells of 8 x 8, dark pixels on)\n"
      "  transform change glyphs by the operations, left to right, each on every\n"
      "            listed glyph in its own 8 x 8 cell; -o may name FONT.chr itself\n"
      "\n"
      "  -o, --output FILE  the file to write; - is standard output\n"
      "  -                  in place of an input file: standard input\n"
      "  --format F         the export's format (default " + std::string(ExportFormats()[0].name) + ")\n"
      "  --layout L         the order of a glyph's bytes and bits (default " +
      std::string(GlyphLayouts()[0].name) + ")\n"
      "  --range A-B        only glyphs A to B (0 to 127, decimal or 0x hex); import\n"
      "                     leaves the other glyphs empty\n"
      "  --name ID          the C array's name (default font); a label line ID: before\n"
      "                     an assembler table\n"
      "  --comments         end each glyph with its number and character\n"
      "  --glyphs LIST      transform: the glyphs to change (all 128 without it), as\n"
      "                     numbers and ranges separated by commas, each number\n"
      "                     decimal, 0x hex or a quoted character: 0x41-0x5A,'?',48-57\n"
      "\n"
      "Formats:\n";
  for (const FormatInfo& format : ExportFormats()) {
    std::string name(format.name);
    name.resize(10, ' ');
    text += "  " + name + std::string(format.consumer) + "\n";
  }
  text += "\nLayouts:\n";
  for (const LayoutInfo& layout : GlyphLayouts()) {
    std::string name(layout.name);
    name.resize(13, ' ');
    text += "  " + name + std::string(layout.meaning) + "\n";
  }
  text += "\nOperations of transform:\n" + TransformOperationsHelp() +
      "\n"
      "An output file is replaced only once it is complete. Exit status: 0 success,\n"
      "1 a check found differences, 2 bad usage or input (the message on standard error).\n";
  return text;
}
