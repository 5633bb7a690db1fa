// The memory in words, for show and diff: frequencies as the screen shows them, labels
// without their trailing blanks and with nothing raw.
#pragma once
#include <string>

#include "memory/memory_image.h"

namespace cli {

// "146.5200", or "--------" for a channel without a frequency, as the listing shows it.
std::string FreqText(const zq::MemoryRecord& channel);
// The 16 characters without trailing blanks; anything but printable ASCII as an escape
// (\x01), so that no byte reaches the terminal raw and a change of one can be seen. The
// characters of escaped get a backslash before them.
std::string LabelText(const char* label, size_t size = 16, const char* escaped = "");
// "channel 14 (bank 2 channel 4)" for channel record 13.
std::string ChannelName(int record);
// The priority channel of a header byte: "channel 2 (bank 1 channel 2)", or the byte
// in hexadecimal when it names no channel.
std::string PriorityText(uint8_t priority);
// The channel record a priority byte names, or -1.
int PriorityRecord(uint8_t priority);
// The priority byte that names channel record 0..99.
uint8_t PriorityByte(int record);

}  // namespace cli
