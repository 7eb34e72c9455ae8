// The export formats and the glyph layouts, one table each. The command line,
// --help and the tests take every name from here, and the converter reaches
// each format's writer and reader only through its row.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/exports/export_options.h"
#include "convert/exports/text_reader.h"

struct FormatInfo {
  std::string_view name;
  std::string_view consumer;  // who reads it, for --help and the manual
  bool any_layout;            // false: columns only
  bool text;                  // false: raw bytes, so no name and no comments
  std::string (*write)(const GlyphSheet& sheet, const ExportOptions& options);
  // The exact inverse of `write` with the same options; a name and comments
  // are allowed whether or not they were asked for. `sheet` holds the range's
  // glyphs and nothing else on success, and is unchanged on failure.
  bool (*read)(std::string_view file, const ExportOptions& options, GlyphSheet& sheet,
               ExportParseError& error);
  // The glyphs of the range that the format cannot hold; null when it holds every glyph.
  std::vector<int> (*unwritable)(const GlyphSheet& sheet, const ExportOptions& options);
};

struct LayoutInfo {
  std::string_view name;
  GlyphLayout layout;
  std::string_view meaning;  // for --help and the manual
};

std::span<const FormatInfo> ExportFormats();  // the first is the default
std::span<const LayoutInfo> GlyphLayouts();   // the first is the default

// Null for an unknown name.
const FormatInfo* FindFormat(std::string_view name);
const LayoutInfo* FindLayout(std::string_view name);
std::string_view LayoutName(GlyphLayout layout);

// "a, b, c": every name of the table, for messages.
std::string FormatNames();
std::string LayoutNames();
