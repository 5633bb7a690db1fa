// BIOS printer service (int 17h) for printer 0: function 0 prints a character,
// function 1 initialises the port; both give back the status byte (PRN_* in host.h).
// As the BIOS does, printing waits while the printer is busy, and gives up with the
// time-out bit after a bounded wait.
#pragma once
#include <cstdint>

namespace pc {

// How long a busy printer is waited for, in clock ticks (5 seconds).
constexpr uint32_t kPrinterTimeoutTicks = 91;

// Function 0. A key typed while the printer is busy ends the wait at once (answered
// busy, without an error), so a program that stops on a key is never held by a printer.
uint8_t PrinterPrintChar(uint8_t ch);
uint8_t PrinterInitialise();
// The end of a job: waits while the printer is still busy with it, then gives its
// status. A key ends this wait at once too (answered busy): the printer gives its
// verdict later.
uint8_t PrinterFinishJob();

}  // namespace pc
