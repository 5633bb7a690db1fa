// A memory with every channel filled: frequencies in every valid band, labels that need
// quoting in CSV, lockouts, secure marks, a priority channel, bank labels and a mix of
// enabled banks. For the companion's and the CSV's tests.
#pragma once
#include <cstring>
#include <string>

#include "memory/memory_image.h"

namespace test {

inline void FillFullMemory(zq::MemoryRecord image[zq::RECORD_COUNT]) {
  std::memset(image, 0, sizeof(zq::MemoryRecord) * zq::RECORD_COUNT);
  static const int32_t kBase[] = {290000, 1180000, 1360000, 4060000, 8060125, 8940000};
  static const int32_t kStep[] = {50, 250, 150, 125, 250, 125};
  static const char* const kLabels[] = {"SIXTEEN CHARS OK", "A, B",      "SAY \"HI\"", "  LEAD", "",
                                        "x;y|z'~`{}",       "lower case"};
  for (int i = 0; i < 100; ++i) {
    zq::MemoryRecord& r = image[i];
    r.Flags = uint8_t(zq::FLAG_HAS_FREQ | (i % 3 == 0 ? zq::FLAG_LOCKOUT : 0) |
                      (i % 4 == 1 ? zq::FLAG_SECURE : 0));
    zq::SetFreq(r, kBase[i % 6] + (i / 6) * kStep[i % 6]);
    std::string label = i % 8 == 7 ? "CH " + std::to_string(i + 1) : kLabels[i % 8 % 7];
    label.resize(16, ' ');
    std::memcpy(r.Label, label.data(), 16);
  }
  static const char* const kBanks[] = {"VHF, LOW", "\"AIR\"", "   BANK 3", "UHF", "800",
                                       "900",      "WX",      "MARINE",    "",    "LAST BANK 10"};
  for (int b = 0; b < 10; ++b) {
    std::string label = kBanks[b];
    label.resize(16, ' ');
    std::memcpy(image[zq::BANK_RECORD + b].Label, label.data(), 16);
  }
  zq::MemoryRecord& header = image[zq::HEADER_RECORD];
  header.Flags = 0x67;  // bank 6 channel 7
  std::memcpy(header.Label, "05MAR24 14:07:09", 16);
  zq::SetMarks(header, 0x02B5);
}

inline std::string FullMemoryBytes() {
  zq::MemoryRecord image[zq::RECORD_COUNT];
  FillFullMemory(image);
  return std::string(reinterpret_cast<const char*>(image), sizeof image);
}

}  // namespace test
