/*
 * Routes port reads and writes through a table of 65536 device pointers, which it does not own.
 */
#include "pc/ports.h"

#include <array>

namespace pc {

namespace {
std::array<PortDevice*, 0x10000>& Map() {
  static std::array<PortDevice*, 0x10000> map{};
  return map;
}
}  // namespace

void MapPorts(uint16_t first, uint16_t count, PortDevice* device) {
  // Counting in 32 bits stops at 0xFFFF; a 16-bit counter would wrap to port 0.
  for (uint32_t p = first; p < uint32_t(first) + count && p < 0x10000; ++p) Map()[p] = device;
}

void UnmapAllPorts() { Map().fill(nullptr); }

uint8_t inp(uint16_t port) {
  PortDevice* d = Map()[port];
  return d ? d->In(port) : 0xFF;
}

void outp(uint16_t port, uint8_t value) {
  if (PortDevice* d = Map()[port]) d->Out(port, value);
}

}  // namespace pc
