#include "convert/cli/options.h"

#include <charconv>

#include "common/message_words.h"
#include "convert/fonts/sheet_image.h"
#include "convert/glyphs/glyph_list.h"

namespace {

bool ApplyOutput(std::string_view value, ConvertArgs& args, std::string& problem) {
  if (value.empty()) {
    problem = "-o needs a file name";
    return false;
  }
  args.output = value;
  args.output_given = true;
  return true;
}

bool ApplyScale(std::string_view value, ConvertArgs& args, std::string& problem) {
  int scale = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), scale);
  if (error != std::errc() || end != value.data() + value.size() || scale < 1 || scale > kMaxRenderScale) {
    problem = "--scale takes a whole number from 1 to " + std::to_string(kMaxRenderScale);
    return false;
  }
  args.scale = scale;
  return true;
}

bool ApplyText(std::string_view value, ConvertArgs& args, std::string&) {
  args.text_given = true;
  args.text = value;
  return true;
}

bool ApplyPlace(std::string_view value, ConvertArgs& args, std::string& problem) {
  if (value != "top" && value != "baseline") {
    problem = "--place takes top or baseline";
    return false;
  }
  args.place_baseline = value == "baseline";
  return true;
}

bool ApplyFamily(std::string_view value, ConvertArgs& args, std::string& problem) {
  if (value.empty()) problem = "--family needs a name";
  args.family_given = !value.empty();
  args.family = value;
  return args.family_given;
}

// --by-position and --by-character: one or the other.
bool ApplyOrder(ConvertArgs& args, bool by_character, std::string& problem) {
  if (args.order_given) {
    problem = "--by-position and --by-character: give one of them, once";
    return false;
  }
  args.order_given = true;
  args.by_character = by_character;
  return true;
}

bool ApplyByPosition(std::string_view, ConvertArgs& args, std::string& problem) {
  return ApplyOrder(args, false, problem);
}

bool ApplyByCharacter(std::string_view, ConvertArgs& args, std::string& problem) {
  return ApplyOrder(args, true, problem);
}

bool ApplyFormat(std::string_view value, ConvertArgs& args, std::string& problem) {
  args.format = FindFormat(value);
  if (args.format == nullptr)
    problem = "--format: unknown format " + Quoted(value) + "; the formats are " + FormatNames();
  return args.format != nullptr;
}

bool ApplyLayout(std::string_view value, ConvertArgs& args, std::string& problem) {
  const LayoutInfo* layout = FindLayout(value);
  if (layout == nullptr) {
    problem = "--layout: unknown layout " + Quoted(value) + "; the layouts are " + LayoutNames();
    return false;
  }
  args.export_options.layout = layout->layout;
  return true;
}

bool ApplyRange(std::string_view value, ConvertArgs& args, std::string& problem) {
  GlyphRange range;
  if (ParseGlyphRange(value, range).problem != GlyphListProblem::kNone) {
    problem = "--range takes A-B or one glyph, numbers in decimal, 0x hex or a quoted character "
              "with 0 <= A <= B <= " + std::to_string(kGlyphCount - 1) + ", not " + Quoted(value);
    return false;
  }
  args.export_options.first = range.first;
  args.export_options.last = range.last;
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

bool ApplyName(std::string_view value, ConvertArgs& args, std::string& problem) {
  if (!IsIdentifier(value)) {
    problem = "--name takes an identifier (a letter or _, then letters, digits and _), not " + Quoted(value);
    return false;
  }
  if (IsCKeyword(value)) {
    problem = "--name: " + Quoted(value) + " is a C keyword, so the C array could not have it";
    return false;
  }
  args.export_options.name = value;
  return true;
}

bool ApplyComments(std::string_view, ConvertArgs& args, std::string&) {
  args.export_options.comments = true;
  return true;
}

bool ApplyGlyphs(std::string_view value, ConvertArgs& args, std::string& problem) {
  const GlyphListError error = ParseGlyphList(value, args.glyphs);
  if (error.problem == GlyphListProblem::kNone) return true;
  problem = "--glyphs " + (value.empty() ? std::string("''") : QuoteInput(value)) + ": " +
            DescribeGlyphListError(value, error);
  return false;
}

constexpr OptionInfo kOptions[] = {
    {"--output", "-o", "FILE", ApplyOutput, "the file to write; - is standard output"},
    {"--format", "", "F", ApplyFormat, "the export's format (default dt)"},
    {"--layout", "", "L", ApplyLayout, "the order of a glyph's bytes and bits (default columns)"},
    {"--range", "", "A-B", ApplyRange,
     "only glyphs A to B, or glyph A alone, of 0 to 127; each\n"
     "number decimal, 0x hex or a quoted character: 32-126,\n"
     "0x41-0x5A, 'A'-'Z', 65; import leaves the rest empty"},
    {"--name", "", "ID", ApplyName,
     "the C array's name (default font); a label line ID: before\nan assembler table"},
    {"--comments", "", "", ApplyComments, "end each glyph with its number and character"},
    {"--by-position", "", "", ApplyByPosition, "from-psf: glyphs by their place in the font (default)"},
    {"--by-character", "", "", ApplyByCharacter,
     "from-psf: the glyph of each character U+0000..U+007F\nthat the font's Unicode table names"},
    {"--scale", "", "N", ApplyScale, "render: every pixel N times larger (1 to 16)"},
    {"--text", "", "TEXT", ApplyText, "render: draw TEXT with the font instead of the sheet"},
    {"--place", "", "top|baseline", ApplyPlace, "from-bdf: where the font's box goes in the cell"},
    {"--family", "", "NAME", ApplyFamily, "to-bdf: the font's family name"},
    {"--glyphs", "", "LIST", ApplyGlyphs,
     "transform: the glyphs to change (all 128 without it), as\n"
     "numbers and ranges separated by commas, each number\n"
     "decimal, 0x hex or a quoted character: 0x41-0x5A,'?',48-57"},
};

}  // namespace

std::span<const OptionInfo> ConvertOptions() { return kOptions; }

const OptionInfo* FindOption(std::string_view name) {
  for (const OptionInfo& option : kOptions)
    if (option.name == name || (!option.short_name.empty() && option.short_name == name)) return &option;
  return nullptr;
}

std::string_view ShownName(const OptionInfo& option) {
  return option.short_name.empty() ? option.name : option.short_name;
}
