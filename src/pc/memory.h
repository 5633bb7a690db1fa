// The real-mode address space: 1 MiB of bytes, holding the interrupt vector table,
// the BIOS data area and text video memory.
#pragma once
#include <cstdint>

namespace pc {

constexpr uint32_t kMemorySize = 0x100000;

// BIOS data area addresses (linear).
constexpr uint32_t BDA_COM_PORTS = 0x400;    // four words: COM1..COM4 base addresses
constexpr uint32_t BDA_EQUIPMENT = 0x410;    // equipment word
constexpr uint32_t BDA_SHIFT_FLAGS = 0x417;  // keyboard shift flags
constexpr uint32_t BDA_CURSOR_POS = 0x450;   // page 0: column byte, row byte
constexpr uint32_t BDA_CURSOR_TYPE = 0x460;  // end scan line, start scan line
constexpr uint32_t BDA_EGA_INFO = 0x487;

constexpr uint32_t VIDEO_COLOUR = 0xB8000;
constexpr uint32_t VIDEO_MONO = 0xB0000;

// Keyboard shift flag bits at 0040:0017.
enum : uint8_t {
  SHIFT_RIGHT = 0x01,
  SHIFT_LEFT = 0x02,
  SHIFT_CTRL = 0x04,
  SHIFT_ALT = 0x08,
};

uint8_t* Ram();
// A device that keeps a few bytes of memory up to date itself: the hook runs on the
// foreground before PeekByte or PeekWord reads any of them (the serial port table
// follows the host's devices). One range; nullptr removes it.
using MemoryReadHook = void (*)(uint32_t linear);
void WatchReads(uint32_t first, uint32_t count, MemoryReadHook hook);
inline uint32_t Linear(uint16_t seg, uint16_t off) { return (uint32_t(seg) << 4) + off; }
uint8_t PeekByte(uint32_t linear);
uint16_t PeekWord(uint32_t linear);
void PokeByte(uint32_t linear, uint8_t value);
void PokeWord(uint32_t linear, uint16_t value);

// The segment's worth of text cells the display shows: B000h on a monochrome adapter
// (equipment bits 4 and 5 both set), else B800h. 80 x 25 cells, character then attribute.
uint32_t VideoBase();
inline uint8_t* VideoCells() { return Ram() + VideoBase(); }

// Atomically read/written shift flags: the host's input side may set them from the
// foreground only, but tests and the terminal decoder share the helper.
void SetShiftFlags(uint8_t flags);
uint8_t ShiftFlags();

// Clears memory and sets up the BIOS data area as a freshly booted PC with an 80 x 25
// colour (or monochrome) text mode and the cursor at (0, 0).
void ResetMemory(bool monochrome);

}  // namespace pc
