// MicroPython as the npm package the tests install (tests/npm): a script run
// with a font module beside it, importable as `font`, and a Writer for it.
#pragma once

#include <filesystem>
#include <string>

#include "run_tool.h"

inline std::string MicroPythonPackage() {
  return std::string(GLIMMERDOT_NPM_DIR) + "/node_modules/@micropython/micropython-webassembly-pyscript";
}

inline bool MicroPythonInstalled() { return std::filesystem::exists(MicroPythonPackage() + "/micropython.mjs"); }

// The script at `script` run with the module at `module` as `font`.
inline RunResult RunMicroPython(const std::string& module, const std::string& script) {
  return RunTool({"node", std::string(GLIMMERDOT_SOURCE_DIR) + "/tests/npm/run_micropython.mjs", MicroPythonPackage(),
                  module, "font", script});
}

// A Writer as MicroPython's display drivers have it, written from the font
// module's interface: each character's glyph from get_ch blitted into the
// device's framebuf at the text position, the top of its cell on the text
// row; the column moves on by the glyph's width. A script begins with it.
inline const char kMicroPythonWriter[] =
    "import framebuf\n"
    "class Writer:\n"
    "    def __init__(self, device, font):\n"
    "        self.device, self.font, self.row, self.col = device, font, 0, 0\n"
    "        self.mapping = {(False, False): framebuf.MONO_VLSB, (True, False): framebuf.MONO_HLSB,\n"
    "                        (True, True): framebuf.MONO_HMSB}[(font.hmap(), font.reverse())]\n"
    "    def set_textpos(self, row, col):\n"
    "        self.row, self.col = row, col\n"
    "    def height(self):\n"
    "        return self.font.height()\n"
    "    def stringlen(self, text):\n"
    "        return sum(self.font.get_ch(ch)[2] for ch in text)\n"
    "    def printstring(self, text):\n"
    "        for ch in text:\n"
    "            view, height, width = self.font.get_ch(ch)\n"
    "            glyph = framebuf.FrameBuffer(bytearray(view), width, height, self.mapping)\n"
    "            self.device.blit(glyph, self.col, self.row)\n"
    "            self.col += width\n";
