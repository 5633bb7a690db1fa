// The text screen as plain lines, for a program that ended before the terminal was
// taken over (its message was written to video memory only).
#pragma once
#include <cstdint>
#include <string>

namespace host {

// Rows from the first to the last that holds anything but blanks, each with trailing
// blanks trimmed, CP437 as UTF-8 and a line end; "" for a blank screen.
std::string ScreenTextLines(const uint8_t* cells);

}  // namespace host
