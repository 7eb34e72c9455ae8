// Runs a program the way a build script does: arguments, a standard input,
// and its standard output, standard error and exit status caught.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "temp_dir.h"

extern char** environ;

struct RunResult {
  int status = -1;  // the exit status, or -1 when it did not start or exit
  std::string out;
  std::string err;
};

// `args[0]` is found on PATH when it holds no "/".
inline RunResult RunTool(const std::vector<std::string>& args, const std::string& input = "",
                         const std::string& cwd = "") {
  TempDir io;
  RunResult result;
  if (io.path.empty() || !WriteWholeFile(io / "in", input)) return result;
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, (io / "in").c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, (io / "out").c_str(), O_WRONLY | O_CREAT, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, (io / "err").c_str(), O_WRONLY | O_CREAT, 0600);
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  pid_t pid = 0;
  const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return result;
  int status = 0;
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  result.out = ReadWholeFile(io / "out");
  result.err = ReadWholeFile(io / "err");
  return result;
}
