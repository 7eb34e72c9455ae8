// A program assembled by gpasm and run in gpsim to its label "done", and the
// RAM it leaves, for the tests that run exported tables on a simulated PIC.
#pragma once

#include <cstdio>
#include <map>
#include <string>

#include "file_helpers.h"
#include "run_tool.h"

struct GpsimRun {
  std::string problem;  // empty when it assembled and ran
  std::map<int, int> ram;
};

// Assembles `main_asm` in `folder` (beside the files it includes) and runs it
// to "done"; the RAM from gpsim's dump, whose lines read "0020:  55 a7 00 ...",
// sixteen bytes each.
inline GpsimRun RunInGpsim(const std::string& folder, const std::string& main_asm) {
  GpsimRun run;
  if (!WriteWholeFile(folder + "/main.asm", main_asm) ||
      !WriteWholeFile(folder + "/run.stc", "load main.cod\nbreak e done\nrun\ndump r\nquit\n")) {
    run.problem = "cannot write into " + folder;
    return run;
  }
  const RunResult gpasm = RunTool({"gpasm", "-q", "main.asm"}, "", folder);
  if (gpasm.status != 0) {
    run.problem = "gpasm: " + gpasm.out + gpasm.err;
    return run;
  }
  const RunResult gpsim = RunTool({"gpsim", "-i", "-c", "run.stc"}, "", folder);
  if (gpsim.status != 0) {
    run.problem = "gpsim: " + gpsim.err;
    return run;
  }
  size_t start = 0;
  for (size_t end; (end = gpsim.out.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = gpsim.out.substr(start, end - start);
    unsigned address = 0;
    int used = 0;
    if (std::sscanf(line.c_str(), "%4x:%n", &address, &used) != 1 || used != 5) continue;
    for (int i = 0; i < 16; ++i) {
      unsigned value = 0;
      int taken = 0;
      if (std::sscanf(line.c_str() + used, " %2x%n", &value, &taken) != 1) break;
      used += taken;
      run.ram[static_cast<int>(address) + i] = static_cast<int>(value);
    }
  }
  if (run.ram.empty()) run.problem = "no RAM in gpsim's dump:\n" + gpsim.out;
  return run;
}
