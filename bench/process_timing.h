// Whole processes timed as a build runs them: from start to reaping, with
// their output going to a file, medians of interleaved runs.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "file_helpers.h"
#include "run_tool.h"

inline constexpr int kRuns = 101;

using Commands = std::vector<std::vector<std::string>>;

// Milliseconds from starting the first program to reaping the last, one after
// another. Each must exit, with any status: otf2bdf exits 8 after writing its
// font, so the callers check each command's work once before timing it.
inline double TimeRun(const Commands& commands, const std::string& out) {
  const auto start = std::chrono::steady_clock::now();
  for (const std::vector<std::string>& args : commands) {
    const pid_t pid = SpawnProgram(args, {}, {"/dev/null", out, "/dev/null", ""});
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
      std::fprintf(stderr, "%s failed\n", args[0].c_str());
      std::exit(1);
    }
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The commands with each program named by its path, found on PATH once, so
// that a peer named by its name alone (cat) is not timed searching PATH,
// trying each folder before its own, while ours is started by its path.
inline Commands FoundOnPath(Commands commands) {
  const char* path = std::getenv("PATH");
  for (std::vector<std::string>& args : commands) {
    if (args[0].find('/') != std::string::npos || path == nullptr) continue;
    std::string folders = path;
    for (size_t start = 0; start <= folders.size();) {
      const size_t end = std::min(folders.find(':', start), folders.size());
      const std::string candidate = folders.substr(start, end - start) + "/" + args[0];
      if (end > start && access(candidate.c_str(), X_OK) == 0) {
        args[0] = candidate;
        break;
      }
      start = end + 1;
    }
  }
  return commands;
}

// The medians of `a` and `b`, run in turn `runs` times each.
inline std::pair<double, double> Compare(const Commands& a, const Commands& b, const std::string& out,
                                         int runs = kRuns) {
  const Commands found_a = FoundOnPath(a), found_b = FoundOnPath(b);
  std::vector<double> times_a, times_b;
  for (int run = 0; run < runs; ++run) {
    times_a.push_back(TimeRun(found_a, out));
    times_b.push_back(TimeRun(found_b, out));
  }
  return {Median(times_a), Median(times_b)};
}

// One row of a comparison of `ours` with `peer`, once both are seen to work:
// ours exits 0 and `wrote(ours_file's bytes, peer_file's)` holds (a peer's
// status may say nothing: otf2bdf's). Prints `what` in a column `width` wide,
// both medians and their ratio.
template <typename Wrote>
bool CompareRow(const char* what, int width, const Commands& ours, const std::string& ours_file, const Commands& peer,
                const std::string& peer_file, const std::string& out, Wrote wrote) {
  std::filesystem::remove(ours_file);
  std::filesystem::remove(peer_file);
  for (const std::vector<std::string>& args : ours)
    if (RunTool(args).status != 0) return false;
  for (const std::vector<std::string>& args : peer) RunTool(args);
  if (!wrote(ReadWholeFile(ours_file), ReadWholeFile(peer_file))) return false;
  const auto [mine, theirs] = Compare(ours, peer, out);
  std::printf("  %-*s %9.3f %9.3f %6.2f\n", width, what, mine, theirs, mine / theirs);
  return true;
}
