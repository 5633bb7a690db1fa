// Power-on wiring of the serial ports and the interrupt controller.
#include "pc/memory.h"
#include "pc/pic.h"
#include "pc/uart.h"

namespace pc {

namespace {
struct Unit {
  uint16_t base;
  int irq;
  uint8_t vector;
};
constexpr Unit kUnits[2] = {{0x3F8, 4, 0x0C}, {0x2F8, 3, 0x0B}};

// The BIOS lists only the ports it found; an absent one reads as an empty bus.
void List(int index, bool present) {
  MapPorts(kUnits[index].base, 8, present ? &uart(index) : nullptr);
  PokeWord(BDA_COM_PORTS + 2 * index, present ? kUnits[index].base : 0);
}

// A port's word is read when a link opens: the device is looked for then, so an
// adapter plugged in after start is found, and one pulled out is no longer listed.
void LookUpPort(uint32_t linear) {
  int index = int(linear - BDA_COM_PORTS) / 2;
  if (index > 1) return;
  bool present = uart(index).LookUp();
  bool listed = Ram()[BDA_COM_PORTS + 2 * index] | Ram()[BDA_COM_PORTS + 2 * index + 1];
  if (present != listed) List(index, present);
}
}  // namespace

void ResetSerialHardware() {
  pic().Reset();
  MapPorts(0x20, 2, &pic());
  for (int i = 0; i < 2; ++i) {
    uart(i).Reset(i, kUnits[i].base, kUnits[i].irq, kUnits[i].vector);
    SerialDevice* device = HostBound() ? host().Serial(i) : nullptr;
    List(i, device && device->Present());
  }
  WatchReads(BDA_COM_PORTS, 4, &LookUpPort);
}

}  // namespace pc
