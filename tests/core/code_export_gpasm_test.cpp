// The exported text as its consumer reads it: a PIC assembler includes it in a
// program memory table, and the assembled program must hold the 1024 font
// bytes, in glyph-number order, as RETLW operands.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "files/code_export.h"
#include "files/safe_write.h"
#include "run_tool.h"
#include "sheet_fixture.h"
#include "temp_dir.h"

namespace {

// The data bytes of an Intel HEX file by byte address; false on a malformed
// record, a bad checksum or a missing end record.
bool ReadIntelHex(const std::string& file, std::map<uint32_t, uint8_t>& memory) {
  std::ifstream in(file);
  std::string record;
  uint32_t upper = 0;
  while (std::getline(in, record)) {
    if (record.size() < 11 || record[0] != ':' || record.size() % 2 == 0) return false;
    std::vector<uint8_t> bytes;
    for (size_t i = 1; i + 1 < record.size(); i += 2)
      bytes.push_back(static_cast<uint8_t>(std::stoul(record.substr(i, 2), nullptr, 16)));
    uint8_t sum = 0;
    for (uint8_t b : bytes) sum = static_cast<uint8_t>(sum + b);
    if (sum != 0 || bytes.size() != size_t{bytes[0]} + 5u) return false;
    const uint32_t offset = uint32_t{bytes[1]} << 8 | bytes[2];
    switch (bytes[3]) {
      case 0x00:
        for (size_t i = 0; i < bytes[0]; ++i) memory[upper + offset + i] = bytes[4 + i];
        break;
      case 0x01: return true;
      case 0x04: upper = (uint32_t{bytes[4]} << 8 | bytes[5]) << 16; break;
      default: return false;
    }
  }
  return false;
}

TEST(CodeExportConsumer, PicAssemblerBuildsARetlwTableOfTheFontBytes) {
  GlyphSheet sheet = RandomSheet(77);
  // Values that a sign-extending or one-digit format would spoil.
  sheet.bytes[0][0][0] = 0x00;
  sheet.bytes[0][0][1] = 0x0A;
  sheet.bytes[0][0][2] = 0x80;
  sheet.bytes[0][0][3] = 0xFF;

  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  ASSERT_EQ(WriteFileSafely(dir / "glyphs.txt", FormatCodeExport(sheet)), WriteResult::kOk);

  const std::string hex = dir / "table.hex";
  if (!ToolExists("gpasm"))
    GTEST_SKIP() << "gpasm is not installed (scripts/install-deps.sh installs gputils)";
  const RunResult gpasm = RunTool({"gpasm", "-q", "-I", dir.path, "-o", hex,
                                   GLIMMERDOT_SOURCE_DIR "/tests/gpasm/glyph_table.asm"});
  ASSERT_EQ(gpasm.status, 0) << "gpasm failed on the exported text: " << gpasm.out << gpasm.err;

  std::map<uint32_t, uint8_t> memory;
  ASSERT_TRUE(ReadIntelHex(hex, memory));
  // 1024 program words from address 0, two bytes each, low byte first; nothing else.
  ASSERT_EQ(memory.size(), 2048u);
  for (int n = 0; n < 128; ++n)
    for (int k = 0; k < 8; ++k) {
      const uint32_t word_address = uint32_t(8 * n + k);
      ASSERT_TRUE(memory.count(2 * word_address) && memory.count(2 * word_address + 1));
      const unsigned word = memory[2 * word_address] | memory[2 * word_address + 1] << 8;
      const unsigned retlw = 0x3400u | sheet.bytes[n % 16][n / 16][k];
      EXPECT_EQ(word, retlw) << "glyph " << n << " byte " << k;
    }
}

}  // namespace
