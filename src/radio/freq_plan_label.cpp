// A 16-character label to and from the radio's 14-byte packed form: seven-bit
// characters, the eighth of each group of eight spread over the low bits of the other seven.
#include "radio/freq_plan.h"

namespace zq {

void PackLabel(const char label[16], uint8_t packed[14]) {
  for (int k = 0; k < 2; ++k) {
    uint8_t eighth = uint8_t(label[8 * k + 7]);
    for (int j = 0; j < 7; ++j) {
      uint8_t c = uint8_t(label[8 * k + j]);
      packed[7 * k + j] = uint8_t((c << 1) | ((eighth >> (6 - j)) & 1));
    }
  }
}

void UnpackLabel(const uint8_t packed[14], char label[16]) {
  for (int k = 0; k < 2; ++k) {
    uint8_t eighth = 0;
    for (int j = 0; j < 7; ++j) {
      uint8_t b = packed[7 * k + j];
      label[8 * k + j] = char(b >> 1);
      eighth = uint8_t((eighth << 1) | (b & 1));
    }
    label[8 * k + 7] = char(eighth);
  }
}

}  // namespace zq
