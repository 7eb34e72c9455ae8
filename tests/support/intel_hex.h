// Reading the Intel HEX files that assemblers and linkers write.
#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

// The data bytes of an Intel HEX file by byte address; false on a malformed
// record, a bad checksum or a missing end record. Lines may end in LF or CRLF.
inline bool ReadIntelHex(const std::string& file, std::map<uint32_t, uint8_t>& memory) {
  std::ifstream in(file);
  std::string record;
  uint32_t upper = 0;
  while (std::getline(in, record)) {
    if (!record.empty() && record.back() == '\r') record.pop_back();  // some write CRLF
    if (record.size() < 11 || record[0] != ':' || record.size() % 2 == 0) return false;
    std::vector<uint8_t> bytes;
    for (size_t i = 1; i + 1 < record.size(); i += 2)
      bytes.push_back(static_cast<uint8_t>(std::stoul(record.substr(i, 2), nullptr, 16)));
    uint8_t sum = 0;
    for (uint8_t b : bytes) sum = static_cast<uint8_t>(sum + b);
    if (sum != 0 || bytes.size() != size_t{bytes[0]} + 5u) return false;
    const uint32_t offset = uint32_t{bytes[1]} << 8 | bytes[2];
    switch (bytes[3]) {
      case 0x00:
        for (size_t i = 0; i < bytes[0]; ++i) memory[static_cast<uint32_t>(upper + offset + i)] = bytes[4 + i];
        break;
      case 0x01: return true;
      case 0x02: upper = (uint32_t{bytes[4]} << 8 | bytes[5]) << 4; break;
      case 0x04: upper = (uint32_t{bytes[4]} << 8 | bytes[5]) << 16; break;
      default: return false;
    }
  }
  return false;
}
