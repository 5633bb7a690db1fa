// Echo state shared by the link's files.
#pragma once
#include <cstdint>

namespace zq {

extern uint16_t EchoPending;  // the echo of PendingByte has not been received yet
extern uint8_t PendingByte;

// Sends (when send), without awaiting their echoes, the bytes left of a packet that a
// signal broke off, so that the radio takes the next byte as a byte of its own; forgets
// them either way.
void FinishBrokenPacket(bool send);

// Takes and drops what the line brings until it has been quiet for a few byte-times at
// the rate (baud), or for at most a second while it keeps talking.
void LetLineFallSilent(int32_t baud);

}  // namespace zq
