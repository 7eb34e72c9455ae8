// The safe writer's way through links, on a scratch tree rebuilt for every
// input: the input plants up to 8 links (names and targets from small lists,
// chains, loops, dangling and climbing ones among them) and picks the name
// to save to; those in the sticky folder "s" are another user's when run
// as root. Whatever the result, no link is replaced, no temporary file is
// left and nothing else changes: a failed save changes nothing at all, a
// successful one only gives the one file the kernel reaches through the name
// its new contents.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "file_helpers.h"
#include "files/safe_write.h"

namespace {

namespace fs = std::filesystem;

const char* const kNames[] = {"l0", "l1", "l2", "l3", "d/l4", "d/e/l5", "s/l6", "s/l7"};
const char* const kTargets[] = {"f",  "d/g",  "l0", "l1", "../f", "../l1", "d",       "missing",
                                "d/e/../../f", "l2/x", ".",  "s/l6", "/dev/null", "ROOT/top/f", "d/e/l5", "../../d/g"};
constexpr char kNew[] = "new contents";

// The scratch folder, on a tmpfs where there is one (syncs cost little
// there), removed when the run ends.
std::string Root() {
  static const std::string root = [] {
    const fs::path parent = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (parent / "safe-write-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) abort();
    return pattern;
  }();
  static const bool removed_at_exit = atexit([] { fs::remove_all(Root()); }) == 0;
  (void)removed_at_exit;
  return root;
}

// Every name under the root: "L:target" for a link, "F:contents" for a
// file, "D" for a folder.
std::map<std::string, std::string> Snapshot(const std::string& root) {
  std::map<std::string, std::string> entries;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    const std::string path = entry.path().string();
    if (entry.is_symlink()) {
      entries[path] = "L:" + fs::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      entries[path] = "D";
    } else {
      entries[path] = "F:" + ReadWholeFile(path);
    }
  }
  return entries;
}

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "safe writer: %s\n", what);
    abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string root = Root();
  for (const fs::directory_entry& entry : fs::directory_iterator(root)) fs::remove_all(entry.path());
  for (const char* folder : {"/top", "/top/d", "/top/d/e", "/top/s"}) mkdir((root + folder).c_str(), 0700);
  chmod((root + "/top/s").c_str(), 01777);
  for (const char* file : {"/top/f", "/top/d/g"}) {
    if (!WriteWholeFile(root + file, "old")) abort();
  }
  const std::string top = root + "/top/";
  size_t at = 1;
  for (int link = 0; link < data[0] % 9 && at + 1 < size; ++link, at += 2) {
    std::string target = kTargets[data[at + 1] % std::size(kTargets)];
    if (target.starts_with("ROOT")) target = root + target.substr(4);
    const std::string name = top + kNames[data[at] % std::size(kNames)];
    symlink(target.c_str(), name.c_str());
    // Run as root, the links in the sticky folder are another user's, which
    // are not followed.
    if (name.find("/s/") != std::string::npos && geteuid() == 0) lchown(name.c_str(), 12345, 12345);
  }
  const std::string path = top + (at < size ? kNames[data[at] % std::size(kNames)] : "f");

  const auto before = Snapshot(root);
  const WriteResult result = WriteFileSafely(path, kNew);
  const auto after = Snapshot(root);

  for (const auto& [name, entry] : after)
    Check(name.find(".glimmerdot-") == std::string::npos, "a temporary file was left");
  for (const auto& [name, entry] : before) {
    const auto now = after.find(name);
    Check(now != after.end(), "a name went away");
    if (entry[0] != 'F') Check(now->second == entry, "a link or folder changed");
  }
  if (result != WriteResult::kOk) {
    Check(after == before, "a failed save changed the tree");
    return 0;
  }
  int changed = 0;
  for (const auto& [name, entry] : after) {
    const auto old = before.find(name);
    if (old != before.end() && old->second == entry) continue;
    Check(entry == std::string("F:") + kNew, "a file holds something other than the new contents");
    ++changed;
  }
  Check(changed <= 1, "more than one file changed");
  // The kernel, following the same name, reaches what was written.
  struct stat status;
  if (stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode))
    Check(changed == 1, "the file the name leads to was not written");
  return 0;
}
