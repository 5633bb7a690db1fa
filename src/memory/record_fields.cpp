// Little-endian fields of a record, and the header's enabled banks in both bit orders.
#include <cstring>

#include "memory/memory_image.h"

namespace zq {

int32_t GetFreq(const MemoryRecord& r) {
  uint32_t v = uint32_t(r.Freq[0]) | uint32_t(r.Freq[1]) << 8 | uint32_t(r.Freq[2]) << 16 |
               uint32_t(r.Freq[3]) << 24;
  return int32_t(v);
}

void SetFreq(MemoryRecord& r, int32_t freq) {
  uint32_t v = uint32_t(freq);
  for (int i = 0; i < 4; ++i) r.Freq[i] = uint8_t(v >> (8 * i));
}

uint16_t GetMarks(const MemoryRecord& r) { return uint16_t(r.Marks[0] | (r.Marks[1] << 8)); }

void SetMarks(MemoryRecord& r, uint16_t marks) {
  r.Marks[0] = uint8_t(marks);
  r.Marks[1] = uint8_t(marks >> 8);
}

void SetChanged(MemoryRecord& r) { SetMarks(r, uint16_t(GetMarks(r) | MARK_CHANGED)); }

uint16_t BankMask() { return GetMarks(Header()) & BANK_MASK_BITS; }

void SetBankMask(uint16_t mask) {
  uint16_t marks = GetMarks(Header());
  SetMarks(Header(), uint16_t((marks & ~BANK_MASK_BITS) | (mask & BANK_MASK_BITS)));
}

// The radio keeps banks 1-4 in the high nibble of byte 2, banks 5-8 in its low nibble
// and banks 9-10 in bits 4-5 of byte 3.
uint16_t BankMaskFromBits(uint8_t byte2, uint8_t byte3) {
  return uint16_t(((byte2 & 0x0F) << 4) | (byte2 >> 4) | ((byte3 & 0x30) << 4));
}

void BankBitsFromMask(uint16_t mask, uint8_t& byte2, uint8_t& byte3) {
  byte2 = uint8_t(((mask & 0x0F) << 4) | ((mask >> 4) & 0x0F));
  byte3 = uint8_t((byte3 & 0xCF) | ((mask >> 4) & 0x30));
}

}  // namespace zq
