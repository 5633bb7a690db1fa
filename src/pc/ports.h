// Port I/O: inp and outp routed to the device models mapped at each address.
#pragma once
#include <cstdint>

namespace pc {

class PortDevice {
 public:
  virtual ~PortDevice() = default;
  virtual uint8_t In(uint16_t port) = 0;
  virtual void Out(uint16_t port, uint8_t value) = 0;
};

// Maps ports first .. first + count - 1 to the device (nullptr unmaps).
void MapPorts(uint16_t first, uint16_t count, PortDevice* device);
void UnmapAllPorts();

// Unmapped ports read 0xFF and ignore writes, like an empty bus.
uint8_t inp(uint16_t port);
void outp(uint16_t port, uint8_t value);

}  // namespace pc
