#include "pc/memory.h"

#include <atomic>
#include <cstring>
#include <vector>

namespace pc {

namespace {
std::vector<uint8_t>& Storage() {
  static std::vector<uint8_t> ram(kMemorySize + 16, 0);
  return ram;
}
}  // namespace

uint8_t* Ram() { return Storage().data(); }

uint8_t PeekByte(uint32_t linear) { return Ram()[linear & (kMemorySize - 1)]; }

uint16_t PeekWord(uint32_t linear) {
  return uint16_t(PeekByte(linear) | (PeekByte(linear + 1) << 8));
}

void PokeByte(uint32_t linear, uint8_t value) { Ram()[linear & (kMemorySize - 1)] = value; }

void PokeWord(uint32_t linear, uint16_t value) {
  PokeByte(linear, uint8_t(value));
  PokeByte(linear + 1, uint8_t(value >> 8));
}

uint32_t VideoBase() {
  return (PeekByte(BDA_EQUIPMENT) & 0x30) == 0x30 ? VIDEO_MONO : VIDEO_COLOUR;
}

void SetShiftFlags(uint8_t flags) {
  std::atomic_ref<uint8_t>(Ram()[BDA_SHIFT_FLAGS]).store(flags, std::memory_order_relaxed);
}

uint8_t ShiftFlags() {
  return std::atomic_ref<uint8_t>(Ram()[BDA_SHIFT_FLAGS]).load(std::memory_order_relaxed);
}

void ResetMemory(bool monochrome) {
  std::memset(Ram(), 0, kMemorySize);
  // Equipment: diskette present, 80 x 25 colour (bits 4-5 = 10) or monochrome (11).
  PokeWord(BDA_EQUIPMENT, monochrome ? 0x0031 : 0x0021);
  PokeWord(BDA_CURSOR_TYPE, 0x0607);  // CGA underline cursor: start 6, end 7
  PokeByte(BDA_EGA_INFO, 0x60);       // a VGA BIOS is present
  PokeByte(0x449, monochrome ? 7 : 3);  // video mode
  PokeWord(0x44A, 80);                  // columns
  // Blank screen in attribute 7.
  uint8_t* cells = Ram() + (monochrome ? VIDEO_MONO : VIDEO_COLOUR);
  for (int i = 0; i < 80 * 25; ++i) {
    cells[2 * i] = ' ';
    cells[2 * i + 1] = 7;
  }
}

}  // namespace pc
