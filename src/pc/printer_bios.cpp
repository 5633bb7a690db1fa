/*
 * Repeats a printer request until the host's answer is no longer busy, a key is waiting or time
 * runs out, idling between tries.
 */
#include "pc/printer_bios.h"

#include "pc/clock.h"
#include "pc/host.h"
#include "pc/idle.h"
#include "pc/keyboard.h"

namespace pc {

namespace {

constexpr uint8_t kErrorBits = PRN_TIMEOUT | PRN_IO_ERROR | PRN_OUT_OF_PAPER;

// An error bit ends the wait even when the printer also looks busy.
bool Busy(uint8_t status) { return !(status & PRN_NOT_BUSY) && !(status & kErrorBits); }

template <class Ask>
uint8_t WhileBusy(Ask ask) {
  uint8_t status = ask();
  uint32_t last = TickCountRaw(), waited = 0;
  while (Busy(status)) {
    if (DosKeyAvailable()) return status;
    if (waited >= kPrinterTimeoutTicks) return uint8_t(status | PRN_TIMEOUT);
    Idle(Wait::Printer);
    uint32_t now = TickCountRaw();
    // Without this test, the unsigned difference at midnight would be huge and time out at once.
    if (now >= last) waited += now - last;  // the count starts again at midnight
    last = now;
    status = ask();
  }
  return status;
}

}  // namespace

uint8_t PrinterPrintChar(uint8_t ch) {
  return WhileBusy([ch] { return host().PrinterWrite(ch); });
}

uint8_t PrinterInitialise() { return host().PrinterInit(); }

uint8_t PrinterFinishJob() {
  return WhileBusy([] { return host().PrinterFinish(); });
}

}  // namespace pc
