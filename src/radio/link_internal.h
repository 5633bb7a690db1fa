// Echo state shared by the link's files.
#pragma once
#include <cstdint>

namespace zq {

extern uint16_t EchoPending;  // the echo of PendingByte has not been received yet
extern uint8_t PendingByte;

}  // namespace zq
