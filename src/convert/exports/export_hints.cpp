#include "convert/exports/export_hints.h"

#include <charconv>
#include <vector>

#include "common/message_words.h"
#include "convert/exports/text_reader.h"

namespace {

// The code of the first glyph's comment ("; 0x41 'A'" or "/* 0x41 'A' */") of
// an assembler table that has comments.
std::optional<int> FirstCommentCode(std::string_view text) {
  for (std::string_view open : {" ; 0x", " /* 0x"})
    if (const std::optional<int> code = NumberAfter(text, open, kTwoSheetCodes - 1, 0, 16)) return code;
  return std::nullopt;
}

bool Reads(const FormatInfo& format, std::string_view text, const ExportOptions& options) {
  Font font;
  ExportParseError error;
  return ReadExport(format, text, options, font, error);
}

// The first glyphs to try for a table of `count` glyphs: the text's own word
// and the command line's own first, then 32 for the printable characters, then 0.
std::vector<int> FirstsToTry(std::optional<int> commented, const ExportOptions& given, int count) {
  std::vector<int> firsts;
  auto add = [&](int first) {
    if (first + count > kTwoSheetCodes) return;
    for (int earlier : firsts)
      if (earlier == first) return;
    firsts.push_back(first);
  };
  if (commented) add(*commented);
  if (given.first != 0) add(given.first);
  if (count == 95 || count == 96) add(32);
  add(0);
  return firsts;
}

// An assembler table's NAME_WIDTH and NAME_HEIGHT: the last number on each line.
std::optional<CellSize> AsmConstantsCell(std::string_view text) {
  CellSize cell;
  int* sides[] = {&cell.width, &cell.height};
  size_t at = 0;
  for (int* side : sides) {
    at = text.find(side == sides[0] ? "_WIDTH" : "_HEIGHT", at);
    if (at == std::string_view::npos) return std::nullopt;
    const size_t line_end = text.find('\n', at);
    std::string_view rest = text.substr(at, line_end - at);
    const size_t digits = rest.find_first_of("0123456789");
    if (digits == std::string_view::npos) return std::nullopt;
    rest = rest.substr(digits);
    if (std::from_chars(rest.data(), rest.data() + rest.size(), *side).ec != std::errc()) return std::nullopt;
  }
  if (!IsCellSize(cell))
    return std::nullopt;
  return cell;
}

// A format without a header (an assembler table, bin) says neither its range
// nor its layout: every count is tried, the given one first. At 8 x 8 any
// layout reads it alike; in another cell the layout sets a glyph's bytes, so
// each is tried, and one other than the default is named.
std::optional<ExportReading> HeaderlessReading(std::string_view text, const FormatInfo& format,
                                               const ExportOptions& given) {
  const std::optional<int> commented = format.text ? FirstCommentCode(text) : std::nullopt;
  std::vector<int> counts = {given.Count()};
  for (int count = kTwoSheetCodes; count >= 1; --count) counts.push_back(count);
  ExportOptions options = given;
  if (format.text) options.cell = AsmConstantsCell(text).value_or(given.cell);
  const GlyphLayout first_layout = TakesLayout(format, given.layout) ? given.layout : DefaultLayout(format);
  std::vector<GlyphLayout> layouts = {first_layout};
  if (options.cell != CellSize{})
    for (const LayoutInfo& layout : GlyphLayouts())
      if (layout.layout != first_layout && TakesLayout(format, layout.layout)) layouts.push_back(layout.layout);
  for (GlyphLayout layout : layouts)
    for (int count : counts)
      for (int first : FirstsToTry(commented, given, count)) {
        options.layout = layout;
        options.first = first;
        options.last = first + count - 1;
        if (!Reads(format, text, options)) continue;
        const bool codes_known = (commented && *commented == first) || (first == 0 && count == kGlyphCount);
        return ExportReading{&format, options, layout != DefaultLayout(format) && options.cell != CellSize{},
                             codes_known};
      }
  return std::nullopt;
}

}  // namespace

std::optional<ExportReading> FindExportReading(std::string_view text, const FormatInfo& given_format,
                                               const ExportOptions& given) {
  const bool text_input = IsTextInput(text);
  std::vector<const FormatInfo*> formats;
  if (given_format.text == text_input) formats.push_back(&given_format);
  for (const FormatInfo& format : ExportFormats())
    if (&format != &given_format && format.glyphs && format.text == text_input) formats.push_back(&format);
  for (const FormatInfo* format : formats) {
    if (format->header == nullptr) {
      if (std::optional<ExportReading> reading = HeaderlessReading(text, *format, given)) return reading;
      continue;
    }
    // A text of a format with a header says its options there, and only
    // they read it.
    const std::optional<ExportOptions> said = HeaderOptions(*format, text, given);
    if (said && Reads(*format, text, *said))
      return ExportReading{format, *said, TakesSeveralLayouts(*format), true};
  }
  return std::nullopt;
}

std::optional<CellSize> StatedCell(std::string_view text) {
  for (const FormatInfo& format : ExportFormats())
    if (const std::optional<ExportOptions> said = HeaderOptions(format, text, ExportOptions())) return said->cell;
  return AsmConstantsCell(text);
}

std::string ReadingOptions(const ExportReading& reading) {
  const ExportOptions& options = reading.options;
  const FormatInfo& format = *reading.format;
  std::string words = "--format " + std::string(format.name);
  if (!format.fixed_range.empty()) return words;
  const bool own_range = format.first >= 0 ? options.first == format.first && options.last == format.last
                                           : options.first == 0 && options.last == kGlyphCount - 1;
  if (!own_range)
    words += " --range " + std::to_string(options.first) +
             (options.last != options.first ? "-" + std::to_string(options.last) : "");
  if (reading.layout_known && options.layout != DefaultLayout(format))
    words += " --layout " + std::string(LayoutName(options.layout));
  const ExportOptions defaults;
  if (format.advances && options.monospace) words += " --monospace";
  if (format.advances && !options.monospace && options.spacing != defaults.spacing)
    words += " --spacing " + std::to_string(options.spacing);
  if (format.advances && !options.monospace && options.space_width != defaults.space_width)
    words += " --space-width " + std::to_string(options.space_width);
  if (!options.charset.empty()) words += " --charset " + QuoteInput(options.charset);
  return words;
}

std::string ReadingWords(const ExportReading& reading) {
  const std::string words = ReadingOptions(reading);
  const bool upper = reading.format->fixed_range.empty() && reading.options.last >= kGlyphCount;
  return upper ? words + ", with the upper sheet" : words;
}

std::string ExportName(const ExportReading& reading) {
  const std::string_view name = reading.format->name;
  return std::string(name.starts_with("a") || name.starts_with("i") ? "an " : "a ") + std::string(name) + " export";
}

std::string ExportHint(std::string_view text, const FormatInfo& given_format, const ExportOptions& given) {
  if (text.find('\r') != std::string_view::npos) {
    std::string unix_text(text);
    std::erase(unix_text, '\r');
    if (FindExportReading(unix_text, given_format, given))
      return "its lines end in CR LF: convert the line ends to LF (git's core.autocrlf may have changed them)";
  }
  const std::optional<ExportReading> reading = FindExportReading(text, given_format, given);
  if (!reading) return {};
  return "this is " + ExportName(*reading) + " (" + ReadingWords(*reading) + ")";
}

std::optional<GlyphLayout> MatchingLayout(std::string_view text, const FormatInfo& format,
                                          const ExportOptions& given, const Font& font) {
  // Only a format of every layout is tried in the others; a C array says its own.
  if (!format.layouts.empty() || format.shape == CShape::kGlyphArray) return std::nullopt;
  for (const LayoutInfo& layout : GlyphLayouts()) {
    if (layout.layout == given.layout) continue;
    ExportOptions options = given;
    options.layout = layout.layout;
    Font exported;
    ExportParseError error;
    if (!ReadExport(format, text, options, exported, error)) continue;
    bool same = true;
    for (int code = given.first; code <= given.last && same; ++code)
      same = CodeBytes(font, code, GlyphLayout::kColumns) == CodeBytes(exported, code, GlyphLayout::kColumns);
    if (same) return layout.layout;
  }
  return std::nullopt;
}
