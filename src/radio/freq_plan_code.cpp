// A Freq to and from the radio's three-byte RadioCode.
#include "radio/freq_plan.h"

namespace zq {

namespace {
constexpr int64_t kOffset = 108500;  // 10.85 MHz
constexpr uint8_t HALF_STEP = 0x10;
}  // namespace

void EncodeFreq(int32_t freq, uint8_t code[3]) {
  // Nothing this system writes lies above the plan; a foreign value there is coded
  // with the last row's band code.
  int row = FindBand(freq);
  uint8_t band = BandTable[row < 0 ? BAND_ROWS - 1 : row].code;
  int64_t f = freq;
  int64_t n = 0;
  switch ((band >> 2) & 3) {
    case 0:
      n = (f + kOffset) / 50;
      break;
    case 1:
      n = (f - kOffset) / 50;
      break;
    case 2:
      n = (f - kOffset) / 125;
      break;
    default:
      n = (f - kOffset) / 250;
      if ((f / 125) % 2 != 0) {
        band |= HALF_STEP;
        n += 1;
      }
      break;
  }
  code[0] = band;
  code[1] = uint8_t((n >> 8) & 0xFF);
  code[2] = uint8_t(n & 0xFF);
}

void DecodeFreq(const uint8_t code[3], int32_t* freq) {
  int32_t n = code[1] * 256 + code[2];
  switch ((code[0] >> 2) & 3) {
    case 0:
      *freq = n * 50 - int32_t(kOffset);
      break;
    case 1:
      *freq = n * 50 + int32_t(kOffset);
      break;
    case 2:
      *freq = n * 125 + int32_t(kOffset);
      break;
    default:
      *freq = n * 250 + int32_t(kOffset) - ((code[0] & HALF_STEP) ? 125 : 0);
      break;
  }
}

}  // namespace zq
