// Printer 0 through the BIOS printer service, one character at a time.
#include "files/listing.h"
#include "mainscreen/command_bar.h"
#include "memory/config.h"
#include "pc/host.h"
#include "pc/printer_bios.h"

namespace zq {

uint8_t InitPrinter() { return pc::PrinterInitialise(); }

uint8_t EndPrintJob() { return pc::PrinterFinishJob(); }

int SendToPrinter(const char* text) {
  for (const char* p = text; *p != 0; ++p) {
    uint8_t status = pc::PrinterPrintChar(uint8_t(*p));
    if (status & PRINTER_ERROR_BITS) {
      ShowMessage(3);
      return 1;
    }
  }
  return 0;
}

int SendLineEnd() { return SendToPrinter((Config.PortFlags & CFG_LF_INSERT) ? "\r\n" : "\r"); }

}  // namespace zq
