// Reading any text as a BDF font, in both placements: either a refusal that
// names what is wrong and where, in words harmless on a terminal, or a sheet that to-bdf writes and the reader
// takes back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "convert/fonts/bdf_font.h"
#include "harmless_message.h"

namespace {

int LineCount(std::string_view text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return lines + (text.empty() || text.back() != '\n');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (CellPlace place : {CellPlace::kTop, CellPlace::kBaseline}) {
    GlyphSheet sheet;
    BdfFacts facts;
    if (!ReadBdfFont(text, place, sheet, facts)) {
      // Every refusal has its kind and a line of the text to point at.
      if (facts.error == BdfError::kNone) std::abort();
      if (!HarmlessMessage(DescribeBdfError(facts, place), 1000)) std::abort();
      if (facts.line < 1 || facts.line > LineCount(text)) std::abort();
      if (facts.error == BdfError::kTooLarge && (facts.outside_code < 0 || facts.outside_code > 127))
        std::abort();
      continue;
    }
    if (facts.error != BdfError::kNone) std::abort();
    const std::string written = WriteBdfFont(sheet, "fuzz");
    GlyphSheet back;
    BdfFacts back_facts;
    if (!ReadBdfFont(written, place, back, back_facts)) std::abort();
    if (std::memcmp(back.bytes, sheet.bytes, sizeof sheet.bytes) != 0) std::abort();
    if (back_facts.glyphs_taken != 128 || back_facts.skipped != 0 || !back_facts.box_fits)
      std::abort();
  }
  return 0;
}
