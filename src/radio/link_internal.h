// Echo state shared by the link's files.
#pragma once
#include <cstdint>

namespace zq {

extern uint16_t EchoPending;  // the echo of PendingByte has not been received yet
extern uint8_t PendingByte;
// Every answer and echo of this link came in full and on time: at its close, nothing is
// left on its way but the unlock byte's echo.
extern uint16_t LinkClean;

// Sends (when send), without awaiting their echoes, the bytes left of a packet that a
// signal broke off, so that the radio takes the next byte as a byte of its own; forgets
// them either way.
void FinishBrokenPacket(bool send);

// How long a line at the rate (baud) is given to fall quiet, or a last byte's echo to
// come: three byte-times of ten bits, and 20 ms for a radio slow to answer.
int64_t QuietMicros(int32_t baud);

// Takes and drops what the line brings until it has been quiet for QuietMicros (baud),
// or for at most a second while it keeps talking.
void LetLineFallSilent(int32_t baud);

// Takes and drops what the line brings for the next us microseconds.
void DropLineFor(int64_t us);

}  // namespace zq
