// Reading a word of real-mode memory (the BIOS data area).
#include "console/screen.h"
#include "pc/memory.h"

namespace zq {

uint16_t PeekWord(uint16_t segment, uint16_t offset) {
  return pc::PeekWord(pc::Linear(segment, offset));
}

}  // namespace zq
