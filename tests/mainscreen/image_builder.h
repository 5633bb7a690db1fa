// Memory files for the main screen tests, built byte by byte from the file format.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

namespace mstest {

constexpr int kRecordSize = 26;
constexpr int kImageSize = 111 * kRecordSize;
constexpr int kBankRecord = 100;
constexpr int kHeader = 110;

// One memory file of 2886 bytes, 26 per record. Records 0 to 99 are channels, 100 to 109 hold the
// bank labels and 110 is the header. In a channel record, byte 0 holds the flags, 4 to 7 the
// frequency, 8 to 23 the label and 24 to 25 the marks. The accessors check no bounds, so bytes
// must hold a full image.
struct Image {
  std::string bytes;

  // The defaults a fresh program starts from.
  Image() : bytes(kImageSize, '\0') {
    for (int k = 0; k < 100; ++k) {
      // 0x10 shows as L/O; with 0x20 clear the row shows dashes.
      bytes[size_t(k * kRecordSize)] = 0x10;
      std::memset(&bytes[size_t(k * kRecordSize + 8)], ' ', 16);
    }
    for (int b = 0; b < 10; ++b) {
      char label[17];
      std::snprintf(label, sizeof label, "   BANK %d       ", (b + 1) % 10);
      std::memcpy(&bytes[size_t((kBankRecord + b) * kRecordSize + 8)], label, 16);
    }
    // The high half is the priority bank and the low half its channel, both counted from 1.
    bytes[size_t(kHeader * kRecordSize)] = 0x11;
    SetMarks(kHeader, 1);
  }

  char* Rec(int k) { return &bytes[size_t(k * kRecordSize)]; }
  uint8_t Flags(int k) const { return uint8_t(bytes[size_t(k * kRecordSize)]); }
  void SetFlags(int k, uint8_t f) { Rec(k)[0] = char(f); }
  int32_t Freq(int k) const {
    int32_t f;
    // Copied bytewise because the offset may be unaligned, such as 30 for record 1.
    std::memcpy(&f, &bytes[size_t(k * kRecordSize + 4)], 4);
    return f;
  }
  void SetFreq(int k, int32_t f) { std::memcpy(Rec(k) + 4, &f, 4); }
  std::string Label(int k) const { return bytes.substr(size_t(k * kRecordSize + 8), 16); }
  void SetLabel(int k, const std::string& s) {
    std::string l = (s + std::string(16, ' ')).substr(0, 16);
    std::memcpy(Rec(k) + 8, l.data(), 16);
  }
  uint16_t Marks(int k) const {
    return uint16_t(uint8_t(bytes[size_t(k * kRecordSize + 24)]) |
                    uint8_t(bytes[size_t(k * kRecordSize + 25)]) << 8);
  }
  void SetMarks(int k, uint16_t m) {
    Rec(k)[24] = char(m & 0xFF);
    Rec(k)[25] = char(m >> 8);
  }
  // A channel holding a frequency (bank and channel counted from 0).
  void SetChannel(int bank, int channel, int32_t freq, const std::string& label,
                  uint8_t extraFlags = 0) {
    int k = bank * 10 + channel;
    // This replaces the flags, so the default 0x10 goes unless extraFlags brings it back.
    SetFlags(k, uint8_t(0x20 | extraFlags));
    SetFreq(k, freq);
    SetLabel(k, label);
  }
  uint8_t Priority() const { return uint8_t(bytes[size_t(kHeader * kRecordSize)]); }
  void SetPriority(uint8_t p) { Rec(kHeader)[0] = char(p); }
  // The text must have 16 characters.
  void SetStamp(const std::string& s) { std::memcpy(Rec(kHeader) + 8, s.data(), 16); }
  uint16_t BankMask() const { return Marks(kHeader) & 0x3FF; }
};

}  // namespace mstest
