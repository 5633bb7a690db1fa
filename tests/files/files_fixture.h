// Helpers for the files tests: memory images as bytes, and a machine whose program
// lives at C:\ZQ5270.EXE with a given current file.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "memory/config.h"
#include "memory/memory_image.h"
#include "support/machine.h"

namespace filestest {

// A 2886-byte image in the file layout, built field by field.
class ImageBytes {
 public:
  ImageBytes() : bytes_(zq::IMAGE_SIZE, '\0') {
    for (int i = 0; i < 100; ++i) {
      Flags(i, zq::FLAG_LOCKOUT);
      Label(i, "");
    }
    for (int b = 0; b < 10; ++b) Label(100 + b, "   BANK " + std::to_string((b + 1) % 10));
    Flags(110, 0x11);
  }
  void Flags(int record, uint8_t flags) { bytes_[size_t(record) * 26] = char(flags); }
  void Freq(int record, int32_t freq) {
    for (int k = 0; k < 4; ++k) bytes_[size_t(record) * 26 + 4 + size_t(k)] = char(freq >> (8 * k));
  }
  // Blank-padded to 16 characters.
  void Label(int record, std::string text) {
    text.resize(16, ' ');
    bytes_.replace(size_t(record) * 26 + 8, 16, text);
  }
  void RawLabel(int record, const std::string& sixteen) {
    bytes_.replace(size_t(record) * 26 + 8, 16, sixteen);
  }
  const std::string& str() const { return bytes_; }

 private:
  std::string bytes_;
};

// Points the program at C:\ZQ5270.EXE with current file name (as typed into the
// configuration: zero bytes after a short name).
inline void SetProgram(const char* fileName) {
  std::strcpy(zq::ProgramPath, "C:\\ZQ5270.EXE");
  std::memset(zq::Config.FileName, 0, 8);
  std::memcpy(zq::Config.FileName, fileName, std::min<size_t>(8, std::strlen(fileName)));
}

inline std::string Name8(const char* n) { return std::string(n, 8); }

// A memory of one channel, 146.5200 MHz, that the label tells from another.
inline std::string OneChannelMemory(const std::string& label) {
  ImageBytes image;
  image.Flags(0, zq::FLAG_HAS_FREQ);
  image.Freq(0, 1465200);
  image.Label(0, label);
  return image.str();
}

}  // namespace filestest
