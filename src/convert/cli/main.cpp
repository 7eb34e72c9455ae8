// glimmerdot-convert: the editor's fonts in build pipelines. It needs no
// display. The commands are the rows of commands.cpp.
#include <signal.h>

#include <cstdio>
#include <string>
#include <vector>

#include "convert/cli/commands.h"
#include "convert/cli/convert_args.h"
#include "convert/cli/io.h"
#include "files/safe_write.h"

namespace {

// A stop by signal removes the half-written output, then ends the program by
// that same signal, so that the caller sees how it ended.
void OnStopSignal(int signal_number) {
  RemovePendingTemporary();
  raise(signal_number);  // blocked until the handler returns; the default action is back
}

void RemoveTemporaryOnStop() {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction action {};
    // A signal ignored by the caller (a background job's SIGINT) stays ignored.
    if (sigaction(signal_number, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) continue;
    action = {};
    action.sa_handler = OnStopSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace

int main(int argc, char** argv) {
  RemoveTemporaryOnStop();
  const std::vector<std::string> words(argv + 1, argv + argc);
  ConvertArgs args;
  std::string problem;
  if (!ParseConvertArgs(words, args, problem)) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", kProgram, problem.c_str(), kProgram);
    return kExitBad;
  }
  if (args.help) return std::fputs(ConvertUsage().c_str(), stdout) < 0 ? kExitBad : kExitOk;
  if (args.version) return std::printf("%s %s\n", kProgram, GLIMMERDOT_VERSION) < 0 ? kExitBad : kExitOk;
  return args.command->run(args);
}
