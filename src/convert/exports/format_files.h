// The writer and reader of each export format, one file each
// (src/convert/format_NAME.cpp); only the table of formats calls them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "convert/exports/export_options.h"
#include "convert/exports/text_reader.h"

// Formats the whole sheet first and then cuts out the range's lines at 53 bytes each, so glyph 65
// starts at byte 65 * 53 = 3445.
std::string WriteDt(const GlyphSheet& sheet, const ExportOptions& options);
// Goes through ReadAsmTable and not the editor's formatter, so the dt dialect has to agree with
// the lines that FormatCodeExport writes. ParseCodeExport relies on it too.
bool ReadDt(std::string_view file, const ExportOptions& options, GlyphSheet& sheet,
            ExportParseError& error);

std::string WriteRetlw(const GlyphSheet& sheet, const ExportOptions& options);
bool ReadRetlw(std::string_view file, const ExportOptions& options, GlyphSheet& sheet,
               ExportParseError& error);

// Writer and reader share one dialect constant, so an edit to it changes both directions at once.
std::string WriteDb(const GlyphSheet& sheet, const ExportOptions& options);
bool ReadDb(std::string_view file, const ExportOptions& options, GlyphSheet& sheet,
            ExportParseError& error);

// Its dialect also sets the text that closes a comment; those with ';' comments leave that empty.
std::string WriteGas(const GlyphSheet& sheet, const ExportOptions& options);
bool ReadGas(std::string_view file, const ExportOptions& options, GlyphSheet& sheet,
             ExportParseError& error);

// Its dialect differs from the db one only in the directive.
std::string WriteAvra(const GlyphSheet& sheet, const ExportOptions& options);
bool ReadAvra(std::string_view file, const ExportOptions& options, GlyphSheet& sheet,
              ExportParseError& error);

// HexStyle::kDollar makes the value 0x7C come out as $7C.
std::string WriteCa65(const GlyphSheet& sheet, const ExportOptions& options);
bool ReadCa65(std::string_view file, const ExportOptions& options, GlyphSheet& sheet,
              ExportParseError& error);

std::string WriteIntel(const GlyphSheet& sheet, const ExportOptions& options);
bool ReadIntel(std::string_view file, const ExportOptions& options, GlyphSheet& sheet,
               ExportParseError& error);

// Goes through WriteCArray, so an empty name in the options gives an array called font.
std::string WriteC(const GlyphSheet& sheet, const ExportOptions& options);
bool ReadC(std::string_view file, const ExportOptions& options, GlyphSheet& sheet,
           ExportParseError& error);

std::string WriteBin(const GlyphSheet& sheet, const ExportOptions& options);
bool ReadBin(std::string_view file, const ExportOptions& options, GlyphSheet& sheet,
             ExportParseError& error);

std::string WriteU8x8(const GlyphSheet& sheet, const ExportOptions& options);
bool ReadU8x8(std::string_view file, const ExportOptions& options, GlyphSheet& sheet,
              ExportParseError& error);

std::string WriteGlcdfont(const GlyphSheet& sheet, const ExportOptions& options);
bool ReadGlcdfont(std::string_view file, const ExportOptions& options, GlyphSheet& sheet,
                  ExportParseError& error);

std::vector<int> GlcdfontUnwritable(const GlyphSheet& sheet, const ExportOptions& options);
