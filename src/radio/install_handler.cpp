// Hooking a port's interrupt: vector, controller mask, UART interrupt enable, OUT2.
#include "pc/dos.h"
#include "pc/ports.h"
#include "radio/serial_internal.h"
#include "radio/serial_port.h"

namespace zq {

PortSaveArea PortSave[2];

int InstallHandler(int port, void (*handler)()) {
  if (port != 0 && port != 1) return -1;
  PortSaveArea& save = PortSave[port];
  if (save.vectorOffset != 0 || save.vectorSegment != 0) return -1;
  uint16_t base = PortBase[port];

  pc::DosGetVector(PortVector(port), save.vectorSegment, save.vectorOffset);
  uint16_t segment, offset;
  pc::RegisterHandler(handler, segment, offset);
  pc::DosSetVector(PortVector(port), segment, offset);

  save.picMask = pc::inp(PIC_MASK);
  pc::outp(PIC_MASK, uint8_t(save.picMask & ~PortIrqBit(port)));

  save.interruptEnable = pc::inp(base + UART_IER);
  pc::outp(base + UART_IER, 0x01);

  // Clear whatever the UART still holds: a received byte, line status, a pending
  // interrupt.
  for (uint16_t r = 0; r <= 5; ++r) (void)pc::inp(base + r);

  save.modemControl = pc::inp(base + UART_MCR);
  pc::outp(base + UART_MCR, save.modemControl | MCR_OUT2);
  return 0;
}

}  // namespace zq
