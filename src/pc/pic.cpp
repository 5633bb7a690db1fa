#include "pc/pic.h"

namespace pc {

Pic& pic() {
  static Pic p;
  return p;
}

void Pic::Reset() {
  // As the BIOS leaves it: timer, keyboard, cascade and diskette on; the rest masked.
  mask_.store(0xB8);
  eois_.store(0);
}

uint8_t Pic::In(uint16_t port) {
  if (port & 1) return mask_.load();
  return 0;  // interrupt request register: nothing waits, as the handlers run at once
}

void Pic::Out(uint16_t port, uint8_t value) {
  if (port & 1) {
    mask_.store(value);
  } else if (value == 0x20) {
    eois_.fetch_add(1);
  }
  // Initialisation command words and specific EOIs are accepted and ignored.
}

}  // namespace pc
