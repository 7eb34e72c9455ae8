// The exported text as its consumer reads it: a PIC assembler includes it in a
// program memory table, and the assembled program must hold the 1024 font
// bytes, in glyph-number order, as RETLW operands.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "files/code_export.h"
#include "files/safe_write.h"
#include "intel_hex.h"
#include "run_tool.h"
#include "sheet_fixture.h"
#include "temp_dir.h"

namespace {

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
