// Giving a port back as InstallHandler found it.
#include "pc/dos.h"
#include "pc/idle.h"
#include "pc/ports.h"
#include "radio/serial_internal.h"
#include "radio/serial_port.h"

namespace zq {

int RestorePort(int port) {
  if (port != 0 && port != 1) return -1;
  PortSaveArea& save = PortSave[port];
  if (save.vectorOffset == 0 && save.vectorSegment == 0) return -1;
  uint16_t base = PortBase[port];

  // Let the last byte leave the UART first. The UART of a vanished device reports
  // itself empty, so this cannot hang on a pulled adapter.
  while (!(pc::inp(base + UART_LSR) & LSR_TEMT)) pc::Idle(pc::Wait::Serial);

  pc::outp(base + UART_MCR, save.modemControl);
  pc::outp(base + UART_IER, save.interruptEnable);
  pc::outp(PIC_MASK, save.picMask);
  pc::DosSetVector(PortVector(port), save.vectorSegment, save.vectorOffset);
  save.vectorSegment = save.vectorOffset = 0;
  return 0;
}

}  // namespace zq
