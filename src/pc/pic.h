// The master 8259 interrupt controller at ports 20h (command) and 21h (mask).
#pragma once
#include <atomic>
#include <cstdint>

#include "pc/ports.h"

namespace pc {

class Pic : public PortDevice {
 public:
  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;
  void Reset();

  // Whether the line's interrupts reach the CPU (its mask bit is clear).
  bool Unmasked(int irq) const { return !((mask_.load() >> irq) & 1); }
  uint8_t mask() const { return mask_.load(); }
  // Non-specific ends of interrupt written since power-on.
  int eois() const { return eois_.load(); }

 private:
  // The handler thread reads the mask while the program writes it.
  std::atomic<uint8_t> mask_{0xB8};
  std::atomic<int> eois_{0};
};

Pic& pic();

}  // namespace pc
