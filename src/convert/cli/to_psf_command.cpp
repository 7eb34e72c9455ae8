// to-psf: any font as a Linux console font, gzip-compressed for a .gz name.
#include "convert/cli/character_options.h"
#include "convert/cli/handlers.h"
#include "convert/cli/input_font.h"
#include "convert/cli/io.h"
#include "convert/cli/two_sheet_options.h"

int RunToPsf(const ConvertArgs& args) {
  Font font;
  const FontSourceInfo* source = nullptr;
  if (!ReadFontToSelect(args, font, &source)) return kExitBad;
  // A .chr's console font has always had all 256 glyphs, each code's
  // character in its table, the upper ones empty without --upper.
  if (source->kind == FontSourceKind::kChr) {
    PadChrCodes(args, font);
    // The code page's upper half is written, but its glyphs are only the upper sheet's.
    if (ByCharacters(args) && args.upper.empty())
      Note("codes 128 to 255 stand for the code page's characters but have no glyphs without the upper sheet "
           "(--upper UP.chr): they are written empty");
  }
  if (!SelectInFont(args, args.inputs[0], font)) return kExitBad;
  return WritePsfOutput(args, font);
}
