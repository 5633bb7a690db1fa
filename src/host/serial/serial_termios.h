// The raw line settings for a serial device: no translation, no echo, no flow control.
#pragma once
#include <termios.h>

#include <cstdint>

namespace host {

// The speed constant for a baud rate: the listed rate at or just above it.
speed_t SpeedOf(uint32_t baud);
// Raw mode with the given speed, data bits (5..8), parity (0 none, 1 odd, 2 even,
// others none) and stop bits (1 or 2); the modem status lines are ignored (CLOCAL).
void MakeRawLine(termios& t, uint32_t baud, int dataBits, int parity, int stopBits);

}  // namespace host
