// Starting programs from tests, the one way every test does it: every signal
// at its default whatever the test process ignores, chosen files as standard
// input and output, extra environment variables that win over inherited ones.
// RunTool runs a program the way a build script does and catches its output.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "temp_dir.h"

extern char** environ;

// `args` run as the unprivileged user "nobody" (through setpriv) when the tests
// run as root, so that file permissions hold for it; unchanged otherwise.
inline std::vector<std::string> AsUnprivileged(std::vector<std::string> args) {
  if (geteuid() != 0) return args;
  args.insert(args.begin(), {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"});
  return args;
}

struct SpawnFiles {
  std::string in = "/dev/null";
  std::string out = "/dev/null";  // appended to
  std::string err;                // appended to; empty: the same as out
  std::string cwd;                // empty: the test's own
};

// Starts `args` (args[0] is found on PATH when it holds no "/") with `env`
// ("NAME=value", the first of a name winning, over the inherited one too) and
// returns its pid, or -1 when it could not start. Every signal starts at its
// default and unblocked, whatever this process does with them.
inline pid_t SpawnProgram(const std::vector<std::string>& args, const std::vector<std::string>& env,
                          const SpawnFiles& files) {
  auto name_of = [](const std::string& entry) { return entry.substr(0, entry.find('=') + 1); };
  std::vector<std::string> environment;
  for (const std::string& given : env) {
    bool seen = false;
    for (const std::string& kept : environment) seen = seen || name_of(kept) == name_of(given);
    if (!seen) environment.push_back(given);
  }
  for (char** e = environ; *e; ++e) {
    bool overridden = false;
    for (const std::string& given : env) overridden = overridden || name_of(given) == name_of(*e);
    if (!overridden) environment.push_back(*e);
  }
  std::vector<char*> argv, envp;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, files.in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, files.out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (files.err.empty())
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  else
    posix_spawn_file_actions_addopen(&actions, 2, files.err.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (!files.cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, files.cwd.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_setsigdefault(&attributes, &all);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

struct RunResult {
  int status = -1;  // the exit status, or -1 when it did not start or exit
  std::string out;
  std::string err;
};

// Runs a program to its end with `input` as its standard input, in `cwd`
// when one is given.
inline RunResult RunTool(const std::vector<std::string>& args, const std::string& input = "",
                         const std::string& cwd = "", const std::vector<std::string>& env = {}) {
  TempDir io;
  RunResult result;
  if (io.path.empty() || !WriteWholeFile(io / "in", input)) return result;
  const pid_t pid = SpawnProgram(args, env, {io / "in", io / "out", io / "err", cwd});
  if (pid < 0) return result;
  int status = 0;
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  result.out = ReadWholeFile(io / "out");
  result.err = ReadWholeFile(io / "err");
  return result;
}

// Whether a program of that name is on PATH, for tests that skip without it.
inline bool ToolExists(const std::string& name) {
  return RunTool({"sh", "-c", "command -v \"$0\" >/dev/null", name}).status == 0;
}
