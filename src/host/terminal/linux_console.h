// What only the Linux console tells: which modifier keys are held right now.
#pragma once
#include <cstdint>

namespace host {

// The PC shift flag bits (pc::SHIFT_*) for the modifiers held on the console at fd, or
// -1 when fd is no Linux virtual console.
int ConsoleShiftFlags(int fd);

}  // namespace host
