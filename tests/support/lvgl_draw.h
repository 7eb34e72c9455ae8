// The test's stand-in for LVGL (tests/support/lvgl: declarations of LVGL's
// font structures and a drawing program written from LVGL's published format
// descriptions), built with gcc for LVGL 8 or 9, and what it must print for a
// font: each character drawn alone on a line, its advance and ink box.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "run_tool.h"
#include "temp_dir.h"

struct LvglDrawn {
  bool built = false;
  std::string output;  // what the drawing program prints (see lvgl_draw.c)
  std::string problem;  // the compiler's or the program's words when it fails
};

inline std::string LvglSupportDir() { return std::string(GLIMMERDOT_SOURCE_DIR) + "/tests/support/lvgl"; }

// The gcc flags every build of the stand-in takes: warnings are errors.
inline std::vector<std::string> LvglGcc(int version) {
  return {"gcc", "-std=c11", "-pedantic", "-Wall", "-Wextra", "-Werror", "-O1",
          "-DLV_LVGL_H_INCLUDE_SIMPLE", "-DLVGL_VERSION_MAJOR=" + std::to_string(version), "-I", LvglSupportDir()};
}

inline std::string CodesInput(const std::vector<uint32_t>& characters) {
  std::string input;
  for (uint32_t character : characters) input += std::to_string(character) + "\n";
  return input;
}

// Builds the stand-in with gcc's `build` words, then runs `draw` (the program
// and its arguments) with `characters` on its input.
inline LvglDrawn BuildAndDraw(const std::vector<std::string>& build, const std::vector<std::string>& draw,
                              const std::vector<uint32_t>& characters) {
  LvglDrawn drawn;
  const RunResult built = RunTool(build);
  if (built.status != 0) {
    drawn.problem = built.out + built.err;
    return drawn;
  }
  drawn.built = true;
  const RunResult ran = RunTool(draw, CodesInput(characters));
  drawn.output = ran.out;
  if (ran.status != 0) drawn.problem = "exit " + std::to_string(ran.status) + ": " + ran.err;
  return drawn;
}

// Draws `characters` with the C font `c_text` (defining lv_font_t `name`)
// compiled into the stand-in of LVGL `version`, lines `width` pixels wide
// with the pen at column `pen`.
inline LvglDrawn DrawLvglC(const std::string& c_text, const std::string& name, int version, int width,
                           const std::vector<uint32_t>& characters, int pen = 0) {
  TempDir dir;
  WriteWholeFile(dir / "font.c", c_text);
  std::vector<std::string> build = LvglGcc(version);
  for (std::string arg : {"-DFONT_NAME=" + name, std::string("-o"), dir / "draw", dir / "font.c",
                          LvglSupportDir() + "/lvgl_draw.c", LvglSupportDir() + "/lvgl_fmt_txt.c"})
    build.push_back(arg);
  return BuildAndDraw(build, {dir / "draw", std::to_string(width) + ":" + std::to_string(pen)}, characters);
}

// The same with the binary font `bin`, loaded as lv_binfont_create (9) or
// lv_font_load (8) would.
inline LvglDrawn DrawLvglBin(const std::string& bin, int version, int width, const std::vector<uint32_t>& characters,
                             int pen = 0) {
  TempDir dir;
  WriteWholeFile(dir / "font.bin", bin);
  std::vector<std::string> build = LvglGcc(version);
  for (std::string arg : {std::string("-o"), dir / "draw", LvglSupportDir() + "/lvgl_draw.c",
                          LvglSupportDir() + "/lvgl_fmt_txt.c"})
    build.push_back(arg);
  return BuildAndDraw(build, {dir / "draw", std::to_string(width) + ":" + std::to_string(pen), dir / "font.bin"},
                      characters);
}

// What the stand-in prints for one character: its advance, its pixels'
// smallest box (width, height, left column, bottom edge above the baseline)
// and the pixels of a line of `rows` rows; `on(x, y)` tells a pixel of the
// line, `ascent` the rows above the baseline, `pen` the pen's column.
template <typename Pixel>
std::string LvglExpected(uint32_t character, int advance, int width, int rows, int ascent, Pixel on, int pen = 0) {
  int left = width, right = -1, top = rows, bottom = -1;
  std::string pixels;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool lit = on(x, y);
      pixels += lit ? '#' : '.';
      if (lit) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    pixels += '\n';
  }
  char head[96];
  if (right < 0)
    std::snprintf(head, sizeof head, "U+%04X adv %d box 0 0 at 0 0\n", character, advance);
  else
    std::snprintf(head, sizeof head, "U+%04X adv %d box %d %d at %d %d\n", character, advance, right - left + 1,
                  bottom - top + 1, left - pen, ascent - bottom - 1);
  return head + pixels;
}

inline std::string LvglAbsent(uint32_t character) {
  char head[32];
  std::snprintf(head, sizeof head, "U+%04X none\n", character);
  return head;
}
