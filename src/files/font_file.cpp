#include "files/font_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {

// Calls `visit(byte)` for every sheet byte in file order.
template <typename Sheet, typename Visit>
void InFileOrder(Sheet& sheet, Visit visit) {
  for (int32_t row = 0; row <= SheetBound(sheet, 2); ++row)
    for (int32_t column = 0; column <= SheetBound(sheet, 1); ++column)
      for (int32_t byte = 0; byte <= SheetBound(sheet, 3); ++byte)
        visit(sheet.bytes[column][row][byte]);
}

}  // namespace

std::string EncodeFont(const GlyphSheet& sheet) {
  std::string file;
  file.reserve(kSheetSize);
  InFileOrder(sheet, [&](const uint8_t& byte) { file.push_back(static_cast<char>(byte)); });
  return file;
}

void DecodeFont(std::span<const uint8_t> bytes, GlyphSheet& sheet) {
  ZeroSheet(sheet);
  size_t next = 0;
  InFileOrder(sheet, [&](uint8_t& byte) {
    if (next < bytes.size()) byte = bytes[next++];
  });
}

ReadResult ReadFontFile(const std::string& path, std::vector<uint8_t>& bytes) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer. It changes nothing
  // for the regular files that are read.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return ReadResult::kOpenFailed;
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return ReadResult::kNotAFile;
  }
  // Read up to the end of the file, whatever length fstat gave: a file that
  // changes meanwhile still gives only bytes that were really read.
  std::vector<uint8_t> read_bytes(kSheetSize);
  size_t count = 0;
  while (count < read_bytes.size()) {
    const ssize_t got = read(fd, read_bytes.data() + count, read_bytes.size() - count);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      close(fd);
      return ReadResult::kReadFailed;
    }
    if (got == 0) break;
    count += static_cast<size_t>(got);
  }
  close(fd);
  read_bytes.resize(count);
  bytes = std::move(read_bytes);
  return ReadResult::kOk;
}
