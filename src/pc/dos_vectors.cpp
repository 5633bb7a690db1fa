// The interrupt vector table at 0000:0000 and the program's handlers behind it.
#include <array>
#include <atomic>

#include "pc/dos.h"
#include "pc/memory.h"

namespace pc {

namespace {
// Handlers live at made-up far addresses F000:0100 + 4 * slot.
constexpr uint16_t kHandlerSegment = 0xF000;
constexpr uint16_t kHandlerBase = 0x0100;
constexpr int kSlots = 16;
std::array<std::atomic<InterruptHandler>, kSlots> slots{};
}  // namespace

void DosGetVector(uint8_t number, uint16_t& segment, uint16_t& offset) {
  offset = std::atomic_ref<uint16_t>(*reinterpret_cast<uint16_t*>(Ram() + 4 * number)).load();
  segment = std::atomic_ref<uint16_t>(*reinterpret_cast<uint16_t*>(Ram() + 4 * number + 2)).load();
}

void DosSetVector(uint8_t number, uint16_t segment, uint16_t offset) {
  std::atomic_ref<uint16_t>(*reinterpret_cast<uint16_t*>(Ram() + 4 * number)).store(offset);
  std::atomic_ref<uint16_t>(*reinterpret_cast<uint16_t*>(Ram() + 4 * number + 2)).store(segment);
}

void RegisterHandler(InterruptHandler fn, uint16_t& segment, uint16_t& offset) {
  segment = kHandlerSegment;
  for (int i = 0; i < kSlots; ++i) {
    InterruptHandler cur = slots[i].load();
    if (cur == fn) {
      offset = uint16_t(kHandlerBase + 4 * i);
      return;
    }
    if (cur == nullptr) {
      slots[i].store(fn);
      offset = uint16_t(kHandlerBase + 4 * i);
      return;
    }
  }
  offset = 0;  // table full: an address that calls nothing
}

InterruptHandler VectorHandler(uint8_t number) {
  uint16_t seg, off;
  DosGetVector(number, seg, off);
  if (seg != kHandlerSegment || off < kHandlerBase) return nullptr;
  int slot = (off - kHandlerBase) / 4;
  if (slot >= kSlots || (off - kHandlerBase) % 4) return nullptr;
  return slots[slot].load();
}

void ResetVectors() {
  // The BIOS points the hardware interrupt vectors at its own handlers.
  for (int n = 8; n < 16; ++n) DosSetVector(uint8_t(n), 0xF000, uint16_t(0xFF00 + n));
}

}  // namespace pc
