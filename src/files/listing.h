// The two-page printed listing of a memory file.
#pragma once
#include <cstdint>

#include "pc/host.h"

namespace zq {

// Status bits that mean the printer failed: time-out, I/O error, out of paper.
constexpr uint8_t PRINTER_ERROR_BITS = pc::PRN_TIMEOUT | pc::PRN_IO_ERROR | pc::PRN_OUT_OF_PAPER;

void PrintListing(const char* path, const char* name);
uint8_t InitPrinter();
int SendToPrinter(const char* text);
int SendLineEnd();
// After the last character: waits until the printer has the whole listing and returns
// its status (a spooler may still refuse the job here).
uint8_t EndPrintJob();

// Back to the state at program load (tests run the program many times).
void ResetListing();

}  // namespace zq
