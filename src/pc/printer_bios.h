// BIOS printer service (int 17h) for printer 0: function 0 prints a character,
// function 1 initialises the port; both give back the status byte (PRN_* in host.h).
#pragma once
#include <cstdint>

namespace pc {

uint8_t PrinterPrintChar(uint8_t ch);
uint8_t PrinterInitialise();

}  // namespace pc
