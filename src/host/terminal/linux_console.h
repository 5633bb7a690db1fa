// What only the Linux console tells: which modifier keys are held right now.
#pragma once
#include <cstdint>

namespace host {

// The PC shift flag bits (pc::SHIFT_*) for the modifiers held on the console at fd, or
// -1 when fd is no Linux virtual console.
int ConsoleShiftFlags(int fd);

// Whether the running kernel's console keeps an alternate screen (from Linux 6.18; the
// console answers no query for it). kernelRelease as uname gives it.
bool ConsoleHasAlternateScreen(const char* kernelRelease);

}  // namespace host
