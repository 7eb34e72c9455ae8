// Every export format as its consumer meets it: the built converter writes
// the file, the real assembler, compiler or linker builds it, and the bytes it
// builds are the font's bytes in the layout asked for. Then the font run on
// its target in a simulator, and every format and layout read back by import
// and check. The formats and layouts come from the converter's own table, so
// a new one is tested as soon as it is listed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "convert/exports/export_formats.h"
#include "files/font_file.h"
#include "intel_hex.h"
#include "convert_run.h"
#include "gpsim_ram.h"
#include "run_tool.h"
#include "sheet_fixture.h"
#include "temp_dir.h"

namespace {

// Random, but glyph 0 all off and glyph 127 all on.
std::string EdgeFont(unsigned seed) {
  std::string font = RandomFont(seed);
  font.replace(0, 8, 8, '\0');
  font.replace(1016, 8, 8, '\xFF');
  return font;
}

// Pixel columns 5 to 7 of every glyph cleared, as a 5-byte glyph holds it.
std::string Narrow(std::string font) {
  for (size_t n = 0; n < 128; ++n) font.replace(8 * n + 5, 3, 3, '\0');
  return font;
}

// What an export is asked for, besides its format.
struct Variant {
  std::string layout = "columns";
  int first = 0, last = 127;
  std::string name;  // empty: none
  bool comments = false;
};

// Every layout the format takes, and a range with a name and comments.
std::vector<Variant> VariantsOf(const FormatInfo& format) {
  std::vector<Variant> variants;
  for (const LayoutInfo& layout : GlyphLayouts())
    if (format.any_layout || layout.layout == GlyphLayout::kColumns)
      variants.push_back({std::string(layout.name), 0, 127, "", false});
  Variant ranged{format.any_layout ? "rows" : "columns", 32, 127, "", false};
  if (format.text) {
    ranged.name = "glyphs";
    ranged.comments = true;
  }
  variants.push_back(ranged);
  return variants;
}

std::vector<std::string> OptionWords(std::string_view format, const Variant& v, bool naming = true) {
  std::vector<std::string> words = {"--format", std::string(format), "--layout", v.layout};
  if (v.first != 0 || v.last != 127)
    words.insert(words.end(), {"--range", std::to_string(v.first) + "-" + std::to_string(v.last)});
  if (naming && !v.name.empty()) words.insert(words.end(), {"--name", v.name});
  if (naming && v.comments) words.push_back("--comments");
  return words;
}

std::string Describe(std::string_view format, const Variant& v) {
  std::string text = std::string(format) + ", " + v.layout;
  if (v.first != 0 || v.last != 127) text += ", glyphs " + std::to_string(v.first) + "-" + std::to_string(v.last);
  if (!v.name.empty()) text += ", name " + v.name;
  if (v.comments) text += ", comments";
  return text;
}

// The glyphs of the range in a layout, straight from the font file's own
// definition: byte x of a glyph is pixel column x, bit y of it pixel row y.
std::string LayoutBytes(const std::string& font, const std::string& layout, int first, int last,
                        size_t bytes_per_glyph = 8) {
  std::string bytes;
  for (int n = first; n <= last; ++n) {
    char glyph[8] = {};
    for (int x = 0; x < 8; ++x)
      for (int y = 0; y < 8; ++y) {
        if ((static_cast<uint8_t>(font[8 * n + x]) >> y & 1) == 0) continue;
        if (layout == "columns") glyph[x] = static_cast<char>(glyph[x] | 1 << y);
        if (layout == "columns-msb") glyph[x] = static_cast<char>(glyph[x] | 0x80 >> y);
        if (layout == "rows") glyph[y] = static_cast<char>(glyph[y] | 0x80 >> x);
        if (layout == "rows-lsb") glyph[y] = static_cast<char>(glyph[y] | 1 << x);
      }
    bytes.append(glyph, bytes_per_glyph);
  }
  return bytes;
}

// The bytes that belong in the consumer's output: u8x8's header before the
// tiles, five bytes a glyph for glcdfont.
std::string ExpectedBytes(std::string_view format, const std::string& font, const Variant& v) {
  if (format == "u8x8")
    return std::string{static_cast<char>(v.first), static_cast<char>(v.last), 1, 1} +
           LayoutBytes(font, "columns", v.first, v.last);
  if (format == "glcdfont") return LayoutBytes(font, "columns", v.first, v.last, 5);
  return LayoutBytes(font, v.layout, v.first, v.last);
}

// What a consumer built: the table's bytes as it placed them, or why it failed.
struct Built {
  std::string bytes;
  std::string problem;  // empty when it worked
};

Built Failed(const std::string& what, const RunResult& run) {
  return {"", what + " exited " + std::to_string(run.status) + ": " + run.out + run.err};
}

// Runs each command in `dir`; the first that fails ends it.
bool RunAll(const TempDir& dir, const std::vector<std::vector<std::string>>& commands, Built& built) {
  for (const auto& command : commands) {
    const RunResult run = RunTool(command, "", dir.path);
    if (run.status != 0) {
      built = Failed(command[0], run);
      return false;
    }
  }
  return true;
}

// The bytes of an Intel HEX file from its lowest address on, which must be
// one run without gaps.
Built HexBytes(const std::string& path) {
  std::map<uint32_t, uint8_t> memory;
  if (!ReadIntelHex(path, memory) || memory.empty()) return {"", "no Intel HEX in " + path};
  Built built;
  uint32_t next = memory.begin()->first;
  for (const auto& [address, byte] : memory) {
    if (address != next++) return {"", "a gap in " + path};
    built.bytes += static_cast<char>(byte);
  }
  return built;
}

Built Write(const TempDir& dir, const std::string& name, const std::string& text) {
  if (!WriteWholeFile(dir / name, text)) return {"", "cannot write " + name};
  return {};
}

// gpasm for a PIC16: every value becomes a RETLW word 0x34kk from address 0.
Built GpasmPic16(const TempDir& dir, const Variant&) {
  Built built = Write(dir, "main.asm", "  processor 16f877a\n  org 0\n  include \"font.inc\"\n  end\n");
  if (!built.problem.empty() || !RunAll(dir, {{"gpasm", "-q", "-o", "main.hex", "main.asm"}}, built))
    return built;
  const Built words = HexBytes(dir / "main.hex");
  if (!words.problem.empty()) return words;
  for (size_t i = 0; i + 1 < words.bytes.size(); i += 2) {
    if (words.bytes[i + 1] != 0x34) return {"", "a word that is no RETLW at " + std::to_string(i / 2)};
    built.bytes += words.bytes[i];
  }
  return built;
}

// gpasm for a PIC18: db packs the bytes in order, two a program word.
Built GpasmPic18(const TempDir& dir, const Variant&) {
  Built built = Write(dir, "main.asm", "  list p=18f4550\n  org 0\n  include \"font.inc\"\n  end\n");
  if (!built.problem.empty() || !RunAll(dir, {{"gpasm", "-q", "-o", "main.hex", "main.asm"}}, built))
    return built;
  return HexBytes(dir / "main.hex");
}

Built GnuAs(const TempDir& dir, const std::string& as, const std::string& objcopy) {
  Built built;
  if (!RunAll(dir, {{as, "-o", "font.o", "font.s"}, {objcopy, "-O", "binary", "font.o", "font.bin"}},
              built))
    return built;
  return {ReadWholeFile(dir / "font.bin"), ""};
}

Built HostAs(const TempDir& dir, const Variant&) { return GnuAs(dir, "as", "objcopy"); }
Built AvrAs(const TempDir& dir, const Variant&) { return GnuAs(dir, "avr-as", "avr-objcopy"); }

Built Avra(const TempDir& dir, const Variant&) {
  Built built = Write(dir, "main.asm", ".device ATmega328P\n.cseg\n.org 0\n.include \"font.inc\"\n");
  if (!built.problem.empty() || !RunAll(dir, {{"avra", "-o", "main.hex", "main.asm"}}, built))
    return built;
  return HexBytes(dir / "main.hex");
}

// ca65 and ld65, linked into one memory area written as it is.
Built Ca65(const TempDir& dir, const Variant&) {
  Built built = Write(dir, "raw.cfg",
                      "MEMORY { ROM: start = $0000, size = $10000, file = %O, fill = no; }\n"
                      "SEGMENTS { CODE: load = ROM, type = ro; }\n");
  if (!built.problem.empty() ||
      !RunAll(dir, {{"ca65", "-o", "font.o", "font.s"}, {"ld65", "-C", "raw.cfg", "-o", "font.bin", "font.o"}},
              built))
    return built;
  return {ReadWholeFile(dir / "font.bin"), ""};
}

Built Pasmo(const TempDir& dir, const Variant&) {
  Built built;
  if (!RunAll(dir, {{"pasmo", "font.asm", "font.bin"}}, built)) return built;
  return {ReadWholeFile(dir / "font.bin"), ""};
}

Built Z80asm(const TempDir& dir, const Variant&) {
  Built built;
  if (!RunAll(dir, {{"z80asm", "-o", "font.bin", "font.asm"}}, built)) return built;
  return {ReadWholeFile(dir / "font.bin"), ""};
}

std::string ArrayName(const Variant& v) { return v.name.empty() ? "font" : v.name; }

std::string MacroPrefix(const Variant& v) {
  std::string prefix = ArrayName(v);
  for (char& c : prefix) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return prefix;
}

const std::vector<std::string> kStrictC = {"-std=c99", "-Wall", "-Wextra", "-pedantic", "-Werror"};

// gcc builds a program that includes the file and prints its first code and
// count, then the array's bytes; the file alone compiles with no warning too.
Built GccProgram(const TempDir& dir, const Variant& v) {
  const std::string prefix = MacroPrefix(v);
  Built built = Write(dir, "main.c",
                      "#include <stdio.h>\n#include \"font.c\"\n"
                      "int main(void) {\n"
                      "  size_t i;\n"
                      "  printf(\"%d %d\\n\", " + prefix + "_FIRST, " + prefix + "_COUNT);\n"
                      "  for (i = 0; i < sizeof " + ArrayName(v) + "; ++i)\n"
                      "    putchar(((const unsigned char*)" + ArrayName(v) + ")[i]);\n"
                      "  return 0;\n}\n");
  std::vector<std::string> alone = {"gcc", "-c", "-o", "font.o", "font.c"};
  std::vector<std::string> program = {"gcc", "-o", "main", "main.c"};
  alone.insert(alone.begin() + 1, kStrictC.begin(), kStrictC.end());
  program.insert(program.begin() + 1, kStrictC.begin(), kStrictC.end());
  if (!built.problem.empty() || !RunAll(dir, {alone, program}, built)) return built;
  const RunResult run = RunTool({dir / "main"});
  if (run.status != 0) return Failed("the compiled program", run);
  const std::string head = std::to_string(v.first) + " " + std::to_string(v.last - v.first + 1) + "\n";
  if (run.out.rfind(head, 0) != 0) return {"", "the first code and count are not " + head + ": " + run.out};
  return {run.out.substr(head.size()), ""};
}

// avr-gcc with the storage macro set on the command line: the array must be
// in flash, in the .progmem.data section.
Built AvrGcc(const TempDir& dir, const Variant& v) {
  std::vector<std::string> compile = {"avr-gcc", "-mmcu=atmega328p", "-Os",
                                      "-D" + MacroPrefix(v) + "_STORAGE=__attribute__((__progmem__))",
                                      "-c", "-o", "font.o", "font.c"};
  compile.insert(compile.begin() + 1, kStrictC.begin(), kStrictC.end());
  Built built;
  if (!RunAll(dir, {compile, {"avr-objcopy", "-O", "binary", "-j", ".progmem.data", "font.o", "font.bin"}},
              built))
    return built;
  return {ReadWholeFile(dir / "font.bin"), ""};
}

// sdcc for the 8051: a const array lands in code memory by itself. The bytes
// are read from the .ihx at the address the map gives the array.
Built Sdcc(const TempDir& dir, const Variant& v) {
  const std::string name = ArrayName(v);
  Built built = Write(dir, "main.c",
                      "#include \"font.c\"\nvolatile uint8_t sink;\n"
                      "void main(void) { sink = " + name + "[" + MacroPrefix(v) + "_COUNT - 1][7]; }\n");
  if (!built.problem.empty() || !RunAll(dir, {{"sdcc", "-mmcs51", "--std-c99", "main.c"}}, built))
    return built;
  // The map line "C:   0000006E  _font   main": code memory, hexadecimal.
  const std::string map = ReadWholeFile(dir / "main.map");
  size_t at = map.find("  _" + name + " ");
  const size_t line = map.rfind('\n', at) + 1;
  if (at == std::string::npos || map.compare(line, 2, "C:") != 0)
    return {"", "the map places " + name + " in no code memory"};
  const uint32_t address = static_cast<uint32_t>(std::stoul(map.substr(line + 2, at - line - 2), nullptr, 16));
  std::map<uint32_t, uint8_t> memory;
  if (!ReadIntelHex(dir / "main.ihx", memory)) return {"", "no Intel HEX in main.ihx"};
  for (uint32_t i = 0; i < uint32_t(8 * (v.last - v.first + 1)); ++i) {
    if (!memory.count(address + i)) return {"", "the array is not whole in main.ihx"};
    built.bytes += static_cast<char>(memory[address + i]);
  }
  return built;
}

Built RawBytes(const TempDir& dir, const Variant&) { return {ReadWholeFile(dir / "font.bin"), ""}; }

struct Consumer {
  std::string_view format;
  const char* tool;     // what must be on PATH
  const char* package;  // Debian's package of it
  const char* file;     // the name the export gets
  Built (*build)(const TempDir& dir, const Variant& v);
};

const Consumer kConsumers[] = {
    {"dt", "gpasm", "gputils", "font.inc", GpasmPic16},
    {"retlw", "gpasm", "gputils", "font.inc", GpasmPic16},
    {"db", "gpasm", "gputils", "font.inc", GpasmPic18},
    {"gas", "as", "binutils", "font.s", HostAs},
    {"gas", "avr-as", "binutils-avr", "font.s", AvrAs},
    {"avra", "avra", "avra", "font.inc", Avra},
    {"ca65", "ca65", "cc65", "font.s", Ca65},
    {"intel", "pasmo", "pasmo", "font.asm", Pasmo},
    {"intel", "z80asm", "z80asm", "font.asm", Z80asm},
    {"c", "gcc", "gcc", "font.c", GccProgram},
    {"c", "avr-gcc", "gcc-avr", "font.c", AvrGcc},
    {"c", "sdcc", "sdcc", "font.c", Sdcc},
    {"bin", "sh", "dash", "font.bin", RawBytes},
    {"u8x8", "gcc", "gcc", "font.c", GccProgram},
    {"glcdfont", "gcc", "gcc", "font.c", GccProgram},
};

TEST(ExportFormats, EveryFormatOfTheTableHasARealConsumerHere) {
  for (const FormatInfo& format : ExportFormats()) {
    bool found = false;
    for (const Consumer& consumer : kConsumers) found = found || consumer.format == format.name;
    EXPECT_TRUE(found) << "no consumer for format " << format.name;
  }
}

TEST(ExportFormats, TheirConsumersBuildTheFontsBytesInEveryLayout) {
  std::string missing;
  for (const Consumer& consumer : kConsumers) {
    if (!ToolExists(consumer.tool)) {
      missing += std::string(" ") + consumer.tool + " (" + consumer.package + ")";
      continue;
    }
    const FormatInfo* format = FindFormat(consumer.format);
    ASSERT_NE(format, nullptr) << consumer.format;
    for (const std::string& any_font : {RandomFont(21), EdgeFont(22)}) {
      const std::string font = format->name == "glcdfont" ? Narrow(any_font) : any_font;
      for (const Variant& v : VariantsOf(*format)) {
        SCOPED_TRACE(Describe(format->name, v) + " through " + consumer.tool);
        TempDir dir;
        ASSERT_TRUE(WriteWholeFile(dir / "font.chr", font));
        std::vector<std::string> words = {"export", dir / "font.chr", "-o", dir / consumer.file};
        const std::vector<std::string> options = OptionWords(format->name, v);
        words.insert(words.end(), options.begin(), options.end());
        const RunResult exported = Convert(words);
        ASSERT_EQ(exported.status, 0) << exported.err;
        const Built built = consumer.build(dir, v);
        ASSERT_EQ(built.problem, "") << ReadWholeFile(dir / consumer.file).substr(0, 2000);
        EXPECT_EQ(built.bytes, ExpectedBytes(format->name, font, v));
      }
    }
  }
  if (!missing.empty()) GTEST_SKIP() << "not installed, so not fed:" << missing;
}

// The PIC16 program that reads `glyphs` through the font's table with a
// computed jump, byte by byte, into RAM from 0x20. The table starts off a
// page boundary, so the 1024 words cross four 256-word pages at odd places:
// PCLATH must be set from the full address for every lookup.
std::string LookupProgram(const std::vector<int>& glyphs, bool label) {
  std::string text =
      "  processor 16f877a\n"
      "PCL equ 0x02\nSTATUS equ 0x03\nPCLATH equ 0x0A\n"
      "index_high equ 0x70\nindex_low equ 0x71\ntarget_low equ 0x72\n"
      "  org 0\n"
      "  goto start\n"
      "  org 0x0105\n";
  text += label ? "  include \"font.inc\"\n" : "table:\n  include \"font.inc\"\n";
  text +=
      "lookup:\n"  // W = table[index_high:index_low]
      "  movlw low table\n"
      "  addwf index_low, w\n"
      "  movwf target_low\n"
      "  movlw high table\n"
      "  btfsc STATUS, 0\n"
      "  addlw 1\n"
      "  addwf index_high, w\n"
      "  movwf PCLATH\n"
      "  movf target_low, w\n"
      "  movwf PCL\n"
      "start:\n";
  int ram = 0x20;
  for (int n : glyphs)
    for (int k = 0; k < 8; ++k) {
      const int index = 8 * n + k;
      char step[256];
      std::snprintf(step, sizeof step,
                    "  movlw 0x%02X\n  movwf index_high\n  movlw 0x%02X\n  movwf index_low\n"
                    "  call lookup\n  clrf PCLATH\n  movwf 0x%02X\n",
                    index >> 8, index & 0xFF, ram++);
      text += step;
    }
  text += "done:\n  goto done\n  end\n";
  return text;
}

TEST(ExportFormats, APic16ProgramInGpsimReadsItsGlyphsThroughTheTable) {
  if (!ToolExists("gpasm") || !ToolExists("gpsim"))
    GTEST_SKIP() << "gpasm and gpsim are not both installed (packages gputils, gpsim)";
  // Glyphs on every page of the table, the last one included.
  const std::vector<int> glyphs = {0, 31, 32, 33, 64, 95, 126, 127};
  for (const char* format : {"dt", "retlw"})
    for (const bool label : {false, true}) {
      // The label comes from the program itself once, and from --name once.
      const std::string font = label ? EdgeFont(32) : RandomFont(31);
      SCOPED_TRACE(std::string(format) + (label ? " with --name table --comments" : ""));
      TempDir dir;
      ASSERT_TRUE(WriteWholeFile(dir / "font.chr", font));
      std::vector<std::string> words = {"export", dir / "font.chr", "-o", dir / "font.inc", "--format", format};
      if (label) words.insert(words.end(), {"--name", "table", "--comments"});
      ASSERT_EQ(Convert(words).status, 0);
      const GpsimRun run = RunInGpsim(dir.path, LookupProgram(glyphs, label));
      ASSERT_EQ(run.problem, "");
      std::map<int, int> ram = run.ram;
      int at = 0x20;
      for (int n : glyphs)
        for (int k = 0; k < 8; ++k, ++at) {
          ASSERT_TRUE(ram.count(at)) << "no RAM 0x" << std::hex << at << " in the dump";
          EXPECT_EQ(ram[at], static_cast<uint8_t>(font[8 * n + k])) << "glyph " << n << " byte " << k;
        }
    }
}

// How a user reads each export as another tool's table: the array or label
// that holds it, u8x8's 4-byte header skipped, glcdfont's 5 bytes a glyph.
std::vector<std::string> TableWords(std::string_view format, const Variant& v) {
  std::vector<std::string> words = {"--layout", v.layout, "--first", std::to_string(v.first)};
  const bool c_array = format == "c" || format == "u8x8" || format == "glcdfont";
  if (c_array || !v.name.empty()) words.insert(words.end(), {"--array", v.name.empty() ? "font" : v.name});
  if (format == "u8x8") words.insert(words.end(), {"--skip", "4"});
  if (format == "glcdfont") words.insert(words.end(), {"--glyph-bytes", "5"});
  return words;
}

// import, check and from-table (for every text format; bin is raw bytes, no
// table of numbers) read every export back.
TEST(ExportFormats, EveryFormatAndLayoutReadsBackAndChecks) {
  const std::string any_font = RandomFont(41);
  for (const FormatInfo& format : ExportFormats()) {
    const std::string font = format.name == "glcdfont" ? Narrow(any_font) : any_font;
    for (const Variant& v : VariantsOf(format)) {
      SCOPED_TRACE(Describe(format.name, v));
      TempDir dir;
      ASSERT_TRUE(WriteWholeFile(dir / "font.chr", font));
      std::vector<std::string> words = {"export", dir / "font.chr", "-o", dir / "export"};
      const std::vector<std::string> options = OptionWords(format.name, v);
      words.insert(words.end(), options.begin(), options.end());
      ASSERT_EQ(Convert(words).status, 0);

      // The range's glyphs come back; the others are empty, in a whole font.
      std::string expected(1024, '\0');
      expected.replace(8 * v.first, 8 * (v.last - v.first + 1), font, 8 * v.first, 8 * (v.last - v.first + 1));
      for (bool naming : {false, true}) {
        if (naming && !format.text) continue;
        std::vector<std::string> import = {"import", dir / "export", "-o", dir / "back.chr"};
        const std::vector<std::string> read_options = OptionWords(format.name, v, naming);
        import.insert(import.end(), read_options.begin(), read_options.end());
        const RunResult imported = Convert(import);
        ASSERT_EQ(imported.status, 0) << imported.err;
        EXPECT_EQ(ReadWholeFile(dir / "back.chr"), expected);
      }
      if (format.text) {
        std::vector<std::string> read = {"from-table", dir / "export", "-o", dir / "table.chr"};
        const std::vector<std::string> table = TableWords(format.name, v);
        read.insert(read.end(), table.begin(), table.end());
        const RunResult from_table = Convert(read);
        ASSERT_EQ(from_table.status, 0) << from_table.err;
        EXPECT_EQ(from_table.err, "");
        EXPECT_EQ(ReadWholeFile(dir / "table.chr"), expected) << "through from-table";
      }
      std::vector<std::string> check = {"check", dir / "font.chr", dir / "export"};
      const std::vector<std::string> check_options = OptionWords(format.name, v, false);
      check.insert(check.end(), check_options.begin(), check_options.end());
      const RunResult fresh = Convert(check);
      EXPECT_EQ(fresh.status, 0) << fresh.err;
      EXPECT_EQ(fresh.out + fresh.err, "");

      // One pixel of one glyph of the range changes in the font.
      const int changed = (v.first + v.last) / 2;
      std::string edited = font;
      edited[8 * changed + 2] ^= 0x08;
      ASSERT_TRUE(WriteWholeFile(dir / "font.chr", edited));
      const RunResult stale = Convert(check);
      EXPECT_EQ(stale.status, 1) << stale.err;
      // A header, the glyph's number and character, then the two pictures.
      char number[32];
      std::snprintf(number, sizeof number, changed >= 32 && changed < 127 ? "%d (0x%02X) '%c'\n" : "%d (0x%02X)\n",
                    changed, changed, changed);
      const std::string header = "font     | file\n";
      EXPECT_EQ(stale.out.substr(0, header.size() + std::string(number).size()), header + number);
      EXPECT_EQ(stale.out.size(), header.size() + std::string(number).size() + 8 * 20) << "one glyph, two pictures";
    }
  }
}

// What import refuses in any format: the place named as FILE:LINE:COLUMN for
// a text, nothing written.
TEST(ExportFormats, ImportRefusesWhatExportWouldNotWriteAndWritesNothing) {
  const std::string font = Narrow(RandomFont(51));
  for (const FormatInfo& format : ExportFormats()) {
    SCOPED_TRACE(format.name);
    TempDir dir;
    ASSERT_TRUE(WriteWholeFile(dir / "font.chr", font));
    const RunResult exported = Convert({"export", dir / "font.chr", "--format", std::string(format.name)});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const std::string good = exported.out;
    struct Spoiled {
      std::string text;
      std::string says;  // where the fault is, and what
      std::vector<std::string> options = {};
    };
    std::vector<Spoiled> spoiled;
    if (format.text) {
      std::string crlf = good;
      crlf.insert(crlf.find('\n'), "\r");
      spoiled.push_back({crlf, ":1:" + std::to_string(good.find('\n') + 1) + ": a carriage return"});
      const int lines = static_cast<int>(std::count(good.begin(), good.end(), '\n'));
      spoiled.push_back({good + "\n", ":" + std::to_string(lines + 1) + ":1: a line after the "});
      const size_t last_line = good.rfind('\n', good.size() - 2) + 1;
      spoiled.push_back({good.substr(0, last_line + 1),
                         ":" + std::to_string(lines) + ":2: the file ends inside the line"});
    } else {
      spoiled.push_back({good + "x", ": 1025 bytes, where this export is 1024 bytes"});
    }
    // A C file says what it holds, so a read with another range fails at once.
    if (format.name == "c" || format.name == "u8x8" || format.name == "glcdfont")
      spoiled.push_back({good, ":1:", {"--range", "1-127"}});
    for (const Spoiled& bad : spoiled) {
      const std::string& says = bad.says;
      ASSERT_TRUE(WriteWholeFile(dir / "bad", bad.text));
      std::vector<std::string> words = {"import", dir / "bad", "-o", dir / "new.chr", "--format",
                                        std::string(format.name)};
      words.insert(words.end(), bad.options.begin(), bad.options.end());
      const RunResult result = Convert(words);
      EXPECT_EQ(result.status, 2) << says;
      EXPECT_EQ(result.err.rfind("glimmerdot-convert: " + (dir / "bad") + says, 0), 0u)
          << says << " / " << result.err;
      EXPECT_FALSE(std::filesystem::exists(dir / "new.chr")) << says;
    }
  }
}

TEST(ExportFormats, GlcdfontRefusesGlyphsWiderThanFivePixelsNamingEachOne) {
  TempDir dir;
  std::string font = Narrow(RandomFont(61));
  font[8 * 5 + 7] = 1;     // glyph 5, column 7
  font[8 * 100 + 5] = 0x40;  // glyph 100, column 5
  ASSERT_TRUE(WriteWholeFile(dir / "font.chr", font));
  const RunResult refused =
      Convert({"export", dir / "font.chr", "--format", "glcdfont", "-o", dir / "font.c"});
  EXPECT_EQ(refused.status, 2);
  const FormatLimit& limit = FindFormat("glcdfont")->limit;
  EXPECT_EQ(refused.err, "glimmerdot-convert: --format glcdfont holds " + std::string(limit.holds) +
                             "; glyphs 5 (0x05), 100 (0x64) of " + (dir / "font.chr") + " have " +
                             std::string(limit.lacks) + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "font.c"));
  // Outside the range they are no obstacle.
  EXPECT_EQ(Convert({"export", dir / "font.chr", "--format", "glcdfont", "--range", "6-99"}).status, 0);
}

}  // namespace
