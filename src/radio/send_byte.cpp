// Sending by polling the transmitter.
#include "pc/idle.h"
#include "pc/ports.h"
#include "radio/serial_internal.h"
#include "radio/serial_port.h"

namespace zq {

void SendByte(int port, uint8_t byte) {
  if (port != 0 && port != 1) return;
  uint16_t base = PortBase[port];
  // The UART of a vanished device reports the holding register empty, so this ends.
  while (!(pc::inp(base + UART_LSR) & LSR_THRE)) pc::Idle(pc::Wait::Serial);
  pc::outp(base + UART_RBR, byte);
}

}  // namespace zq
