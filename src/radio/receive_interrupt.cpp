// The serial receive interrupt handler: runs on the device's thread.
#include "pc/ports.h"
#include "radio/serial_internal.h"
#include "radio/serial_port.h"

namespace zq {

void ReceiveInterrupt() {
  uint8_t byte = pc::inp(PortBase[CurrentPort & 1] + UART_RBR);
  RingPut(byte);
  pc::outp(PIC_COMMAND, PIC_EOI);
}

}  // namespace zq
