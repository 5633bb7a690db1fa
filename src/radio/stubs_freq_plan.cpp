// Placeholders until the real operations land; each is removed as it is written.
#include "radio/freq_plan.h"

namespace zq {
const BandRow BandTable[14] = {};
int ParseFreqText(const char*, int32_t*) { return 0; }
int32_t RoundToStep(int32_t f, uint16_t) { return f; }
void EncodeFreq(int32_t, uint8_t code[3]) { code[0] = code[1] = code[2] = 0; }
void DecodeFreq(const uint8_t*, int32_t* f) { *f = 0; }
void PackLabel(const char*, uint8_t packed[14]) { for (int i = 0; i < 14; ++i) packed[i] = 0; }
void UnpackLabel(const uint8_t*, char label[16]) { for (int i = 0; i < 16; ++i) label[i] = ' '; }
}  // namespace zq
