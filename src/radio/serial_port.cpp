// Port set-up: bit rate, line format, then the receive handler.
#include "radio/serial_port.h"

#include "console/screen.h"
#include "pc/ports.h"
#include "radio/serial_internal.h"

namespace zq {

int16_t CurrentPort = -1;
uint16_t PortBase[2];

uint8_t PortVector(int port) { return port == 0 ? 0x0C : 0x0B; }
uint8_t PortIrqBit(int port) { return port == 0 ? 0x10 : 0x08; }

int InitPort(int port, int32_t rate, int parity, int stopBits, int wordLength) {
  if (port != 0 && port != 1) return -1;
  PortBase[port] = PeekWord(0x0000, uint16_t(0x0400 + 2 * port));
  uint16_t base = PortBase[port];
  if (base == 0) return -1;
  // A rate the divisor cannot be formed from would divide by zero.
  if (rate <= 0) return -1;

  pc::outp(base + UART_LCR, pc::inp(base + UART_LCR) | LCR_DLAB);
  int32_t q = 2304000 / rate;
  uint16_t divisor = uint16_t((q >> 1) + (q & 1));
  pc::outp(base + UART_RBR, uint8_t(divisor));
  pc::outp(base + UART_IER, uint8_t(divisor >> 8));
  pc::outp(base + UART_LCR, uint8_t((parity << 3) | (stopBits << 2) | wordLength));

  ResetRings();
  CurrentPort = int16_t(port);
  if (InstallHandler(port, ReceiveInterrupt) != 0) return -2;
  return 0;
}

void ResetSerialDriver() {
  CurrentPort = -1;
  PortBase[0] = PortBase[1] = 0;
  PortSave[0] = PortSave[1] = PortSaveArea{};
  ResetRings();
}

}  // namespace zq
