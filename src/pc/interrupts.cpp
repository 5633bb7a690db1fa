// Power-on wiring of the serial ports and the interrupt controller.
#include "pc/memory.h"
#include "pc/pic.h"
#include "pc/uart.h"

namespace pc {

void ResetSerialHardware() {
  pic().Reset();
  MapPorts(0x20, 2, &pic());
  struct Unit {
    uint16_t base;
    int irq;
    uint8_t vector;
  } const units[2] = {{0x3F8, 4, 0x0C}, {0x2F8, 3, 0x0B}};
  for (int i = 0; i < 2; ++i) {
    uart(i).Reset(i, units[i].base, units[i].irq, units[i].vector);
    SerialDevice* device = HostBound() ? host().Serial(i) : nullptr;
    bool present = device && device->Present();
    // The BIOS lists only the ports it found; an absent one reads as an empty bus.
    MapPorts(units[i].base, 8, present ? &uart(i) : nullptr);
    PokeWord(BDA_COM_PORTS + 2 * i, present ? units[i].base : 0);
  }
}

}  // namespace pc
