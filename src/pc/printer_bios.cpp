#include "pc/printer_bios.h"

#include "pc/host.h"

namespace pc {

uint8_t PrinterPrintChar(uint8_t ch) { return host().PrinterWrite(ch); }
uint8_t PrinterInitialise() { return host().PrinterInit(); }

}  // namespace pc
