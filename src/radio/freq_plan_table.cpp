// The band plan: which frequencies a channel may hold, their step and band code.
#include "radio/freq_plan.h"

namespace zq {

const BandRow BandTable[BAND_ROWS] = {
    {290000, 50, 0x01, 0},     // below 29 MHz
    {540050, 50, 0x01, 1},     // 29 - 54 MHz (54.0000 itself included)
    {1180000, 50, 0x01, 0},    //
    {1360000, 50, 0x03, 1},    // 118 - 136 MHz
    {1740050, 50, 0x04, 1},    // 136 - 174 MHz
    {4060000, 50, 0x04, 0},    //
    {5120050, 125, 0x08, 1},   // 406 - 512 MHz
    {8060000, 125, 0x0C, 0},   //
    {8240000, 125, 0x0C, 1},   // 806 - 956 MHz, in five rows
    {8490000, 125, 0x0C, 1},   //
    {8690000, 125, 0x0C, 1},   //
    {8940000, 125, 0x0C, 1},   //
    {9560125, 125, 0x0C, 1},   //
    {16492375, 125, 0x0C, 0},  // up to one step above the largest codable value
};

int FindBand(int64_t freq) {
  for (int row = 0; row < BAND_ROWS; ++row) {
    if (BandTable[row].limit > freq) return row;
  }
  return -1;
}

}  // namespace zq
