// The handlers that the command table calls, each returning the exit status;
// one file a group: export_commands.cpp, font_commands.cpp, font_sources.cpp,
// info_command.cpp, picture_commands.cpp, to_psf_command.cpp; transform's
// are in transform_command.h.
#pragma once

#include <string>

#include "convert/cli/convert_args.h"

int RunExport(const ConvertArgs& args);
int RunImport(const ConvertArgs& args);
int RunCheck(const ConvertArgs& args);
// What must hold across the export options: a name and comments only in a
// text, a layout and a range only where the format takes them (its own
// default otherwise), the spacing only for gfx, glyphs to read for import
// and check.
bool FinishExportOptions(ConvertArgs& args, std::string& problem);

int RunFromPsf(const ConvertArgs& args);
// A code page and --map go with --by-character; then the two sheets' rules.
bool FinishFromPsf(ConvertArgs& args, std::string& problem);
int RunFromBdf(const ConvertArgs& args);
int RunToBdf(const ConvertArgs& args);
// --spacing and --space-width only with --proportional.
bool FinishToBdf(ConvertArgs& args, std::string& problem);
int RunToPsf(const ConvertArgs& args);

int RunFromFont(const ConvertArgs& args);
int RunFromTable(const ConvertArgs& args);
// from-table needs --layout: another tool's table says nothing of its own.
bool FinishFromTable(ConvertArgs& args, std::string& problem);
int RunInfo(const ConvertArgs& args);

int RunRender(const ConvertArgs& args);
// --screen with --text, bin or c, and no --scale; --format, --layout and
// --name only with --screen; --upper, --charset and --map only with --text;
// then the two sheets' rules.
bool FinishRenderCommand(ConvertArgs& args, std::string& problem);
int RunFromPng(const ConvertArgs& args);
