// The radio's band plan and the conversions between the system's and the radio's forms.
#pragma once
#include <cstdint>

namespace zq {

struct BandRow {
  int32_t limit;  // exclusive upper limit; the row starts at the previous row's limit
  uint16_t step;
  uint8_t code;  // first byte of the RadioCode; bits 2-3 are the coding group
  uint16_t valid;
};
constexpr int BAND_ROWS = 14;
extern const BandRow BandTable[BAND_ROWS];

// The first row, from row 0 upward, whose limit lies above freq; -1 when none does.
int FindBand(int64_t freq);

int ParseFreqText(const char* text, int32_t* freq);
int32_t RoundToStep(int32_t freq, uint16_t step);
void EncodeFreq(int32_t freq, uint8_t code[3]);
void DecodeFreq(const uint8_t code[3], int32_t* freq);
void PackLabel(const char label[16], uint8_t packed[14]);
void UnpackLabel(const uint8_t packed[14], char label[16]);

}  // namespace zq
