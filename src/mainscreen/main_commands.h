// The main loop's own commands on the selected channel and bank (the Alt keys).
#pragma once
#include <cstdint>

namespace zq {

// Each returns false when the command is refused (the caller beeps).
bool MakePriority(int bank, int channel);
bool ToggleBankActive(int bank);
bool ToggleChannelFlag(int bank, int channel, uint8_t flag);

}  // namespace zq
