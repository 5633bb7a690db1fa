// DTR and RTS of the port in use.
#include "pc/ports.h"
#include "radio/serial_internal.h"
#include "radio/serial_port.h"

namespace zq {

void SetModemLines(int on) {
  if (CurrentPort != 0 && CurrentPort != 1) return;
  uint16_t port = PortBase[CurrentPort] + UART_MCR;
  uint8_t mcr = pc::inp(port);
  pc::outp(port, on ? uint8_t(mcr | MCR_DTR_RTS) : uint8_t(mcr & 0xFC));
}

}  // namespace zq
