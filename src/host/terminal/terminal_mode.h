// Taking the terminal over (raw input, the alternate screen, bracketed paste) and giving
// it back exactly as it was found. The give-back is also safe from a signal handler, so
// a crash or a signal leaves the terminal usable.
#pragma once
#include <string>

namespace host {

// Saves the terminal's modes, switches fd to raw input (signals from Ctrl-C and Ctrl-Z
// kept) and writes enter (alternate screen and the like). False when fd is no terminal.
bool TakeTerminal(int fd, const std::string& enter);

// Sets the bytes written when the terminal is given back (before the modes).
void SetLeaveSequence(const std::string& leave);

// Gives the terminal back if it is held. Async-signal-safe.
void GiveTerminalBack();

// Switches the held terminal to raw input again (after the process was stopped and
// continued behind our back).
void ReapplyRawMode();

bool TerminalHeld();

// Writes all of data to fd, retrying after interruptions; gives up on other errors (a
// terminal that has gone away). Async-signal-safe.
void WriteAll(int fd, const char* data, size_t n);

}  // namespace host
