#include "pc/memory.h"

#include <sys/mman.h>

#include <atomic>
#include <cstring>

namespace pc {

namespace {
// Mapped rather than allocated and cleared: the pages a program never touches (most of
// the megabyte) cost nothing, and a reset hands them back to come back zeroed.
constexpr size_t kStorageSize = kMemorySize + 4096;

struct Mapping {
  uint8_t* bytes;
  bool mapped;  // false: allocated, and cleared by hand
};

Mapping MapStorage() {
  void* p =
      ::mmap(nullptr, kStorageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p != MAP_FAILED) return {static_cast<uint8_t*>(p), true};
  return {new uint8_t[kStorageSize](), false};
}

const Mapping& Storage() {
  static const Mapping ram = MapStorage();
  return ram;
}

struct Watch {
  uint32_t first = 0, count = 0;
  MemoryReadHook hook = nullptr;
} watch;

uint8_t RawByte(uint32_t linear) { return Storage().bytes[linear & (kMemorySize - 1)]; }

void BeforeRead(uint32_t linear) {
  // One unsigned comparison tests both ends. With first 0x400 and count 4, 0x403 gives 3 and
  // matches, while 0x3FF wraps to 0xFFFFFFFF and does not.
  if (watch.hook && linear - watch.first < watch.count) watch.hook(linear);
}
}  // namespace

uint8_t* Ram() { return Storage().bytes; }

void WatchReads(uint32_t first, uint32_t count, MemoryReadHook hook) {
  watch = Watch{first, hook ? count : 0, hook};
}

uint8_t PeekByte(uint32_t linear) {
  BeforeRead(linear);
  return RawByte(linear);
}

uint16_t PeekWord(uint32_t linear) {
  BeforeRead(linear);
  if (linear & 1) BeforeRead(linear + 1);  // the word spans two words of the range
  return uint16_t(RawByte(linear) | (RawByte(linear + 1) << 8));
}

void PokeByte(uint32_t linear, uint8_t value) { Ram()[linear & (kMemorySize - 1)] = value; }

void PokeWord(uint32_t linear, uint16_t value) {
  PokeByte(linear, uint8_t(value));
  PokeByte(linear + 1, uint8_t(value >> 8));
}

uint32_t VideoBase() {
  // Both bits must be set: 0x31 selects monochrome, 0x21 leaves 0x20 and selects colour.
  return (PeekByte(BDA_EQUIPMENT) & 0x30) == 0x30 ? VIDEO_MONO : VIDEO_COLOUR;
}

void SetShiftFlags(uint8_t flags) {
  std::atomic_ref<uint8_t>(Ram()[BDA_SHIFT_FLAGS]).store(flags, std::memory_order_relaxed);
}

uint8_t ShiftFlags() {
  return std::atomic_ref<uint8_t>(Ram()[BDA_SHIFT_FLAGS]).load(std::memory_order_relaxed);
}

void ResetMemory(bool monochrome) {
  if (!Storage().mapped || ::madvise(Ram(), kMemorySize, MADV_DONTNEED) != 0) {
    std::memset(Ram(), 0, kMemorySize);
  }
  // Equipment: diskette present, 80 x 25 colour (bits 4-5 = 10) or monochrome (11).
  PokeWord(BDA_EQUIPMENT, monochrome ? 0x0031 : 0x0021);
  PokeWord(BDA_CURSOR_TYPE, 0x0607);    // CGA underline cursor: start 6, end 7
  PokeByte(BDA_EGA_INFO, 0x60);         // a VGA BIOS is present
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
