#include "convert/exports/export_formats.h"

#include "convert/exports/format_files.h"

namespace {

constexpr FormatInfo kFormats[] = {
    {"dt", "gpasm and MPASM: \"  dt  \" lines (the editor's Export)", true, true, WriteDt, ReadDt, nullptr},
    {"retlw", "pic-as and gpasm: \"  retlw\" lines, one a byte", true, true, WriteRetlw, ReadRetlw, nullptr},
    {"db", "PIC18 table reads (one byte of flash a byte), gpasm: \"  db\" lines", true, true, WriteDb, ReadDb, nullptr},
    {"gas", "GNU as, avr-as, arm-none-eabi-as: \".byte 0x7C\" lines", true, true, WriteGas, ReadGas, nullptr},
    {"avra", "avrasm2-compatible AVR assemblers (avra): \".db 0x7C\" lines", true, true, WriteAvra, ReadAvra, nullptr},
    {"ca65", "cc65's ca65 (6502): \".byte $7C\" lines", true, true, WriteCa65, ReadCa65, nullptr},
    {"intel", "Intel-syntax Z80/8080 assemblers (pasmo, z80asm): \"DB 07CH\" lines", true, true, WriteIntel, ReadIntel, nullptr},
    {"c", "any C99 compiler: const uint8_t font[COUNT][8]", true, true, WriteC, ReadC, nullptr},
    {"bin", "raw bytes, 8 a glyph, for incbin or objcopy", true, false, WriteBin, ReadBin, nullptr},
    {"u8x8", "u8g2's u8x8 font format as a C array (columns only)", false, true, WriteU8x8, ReadU8x8, nullptr},
    {"glcdfont", "the classic 5 x 8 display font, 5 bytes a glyph, as a C array (columns only)", false, true,
     WriteGlcdfont, ReadGlcdfont, GlcdfontUnwritable},
};

constexpr LayoutInfo kLayouts[] = {
    {"columns", GlyphLayout::kColumns, "byte k is pixel column k, bit 0 the top pixel (the .chr's own)"},
    {"columns-msb", GlyphLayout::kColumnsMsb, "byte k is pixel column k, bit 7 the top pixel"},
    {"rows", GlyphLayout::kRows, "byte k is pixel row k, bit 7 the leftmost pixel (BDF, PSF, VGA)"},
    {"rows-lsb", GlyphLayout::kRowsLsb, "byte k is pixel row k, bit 0 the leftmost pixel"},
};

}  // namespace

std::span<const FormatInfo> ExportFormats() { return kFormats; }
std::span<const LayoutInfo> GlyphLayouts() { return kLayouts; }

const FormatInfo* FindFormat(std::string_view name) {
  for (const FormatInfo& format : kFormats)
    if (format.name == name) return &format;
  return nullptr;
}

const LayoutInfo* FindLayout(std::string_view name) {
  for (const LayoutInfo& layout : kLayouts)
    if (layout.name == name) return &layout;
  return nullptr;
}

std::string_view LayoutName(GlyphLayout layout) {
  for (const LayoutInfo& info : kLayouts)
    if (info.layout == layout) return info.name;
  return "";
}

std::string FormatNames() {
  std::string names;
  for (const FormatInfo& format : kFormats) names += (names.empty() ? "" : ", ") + std::string(format.name);
  return names;
}

std::string LayoutNames() {
  std::string names;
  for (const LayoutInfo& layout : kLayouts) names += (names.empty() ? "" : ", ") + std::string(layout.name);
  return names;
}
