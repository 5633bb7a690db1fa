#include "pc/ports.h"

#include <array>
#include <vector>

namespace pc {

namespace {
std::array<PortDevice*, 0x10000>& Map() {
  static std::array<PortDevice*, 0x10000> map{};
  return map;
}

// The ports mapped so far. Only those are cleared on a reset: clearing the whole table
// would touch half a megabyte that a program never uses, at every start.
std::vector<uint16_t>& Mapped() {
  static std::vector<uint16_t> mapped;
  return mapped;
}
}  // namespace

void MapPorts(uint16_t first, uint16_t count, PortDevice* device) {
  for (uint32_t p = first; p < uint32_t(first) + count && p < 0x10000; ++p) {
    Map()[p] = device;
    Mapped().push_back(uint16_t(p));
  }
}

void UnmapAllPorts() {
  for (uint16_t p : Mapped()) Map()[p] = nullptr;
  Mapped().clear();
}

uint8_t inp(uint16_t port) {
  PortDevice* d = Map()[port];
  return d ? d->In(port) : 0xFF;
}

void outp(uint16_t port, uint8_t value) {
  if (PortDevice* d = Map()[port]) d->Out(port, value);
}

}  // namespace pc
