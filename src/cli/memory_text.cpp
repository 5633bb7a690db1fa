#include "cli/memory_text.h"

#include <cstdio>
#include <cstring>

namespace cli {

std::string FreqText(const zq::MemoryRecord& channel) {
  if (!(channel.Flags & zq::FLAG_HAS_FREQ)) return "--------";
  int32_t freq = zq::GetFreq(channel);
  char text[24];
  // 1465200 gives "146.5200"; a negative remainder is turned positive to keep a minus sign out of
  // the decimals.
  std::snprintf(text, sizeof text, "%ld.%04ld", long(freq / 10000),
                long(freq % 10000 < 0 ? -(freq % 10000) : freq % 10000));
  return text;
}

std::string LabelText(const char* label, size_t size, const char* escaped) {
  size_t end = size;
  while (end > 0 && (label[end - 1] == ' ' || label[end - 1] == 0)) --end;
  std::string s;
  for (size_t i = 0; i < end; ++i) {
    auto c = static_cast<unsigned char>(label[i]);
    if (c == 0) {
      s += ' ';  // an empty stamp is zero bytes
    } else if (c < 0x20 || c > 0x7E) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      s += hex;
    } else {
      if (std::strchr(escaped, c) && c) s += '\\';
      s += char(c);
    }
  }
  return s;
}

std::string ChannelName(int record) {
  return "channel " + std::to_string(record + 1) + " (bank " + std::to_string(record / 10 + 1) +
         " channel " + std::to_string(record % 10 + 1) + ")";
}

int PriorityRecord(uint8_t priority) {
  // Each half of the byte counts from 1: 0x24 is bank 2 channel 4, record 13, and 0x00 names none.
  int bank = (priority >> 4) - 1, channel = (priority & 0x0F) - 1;
  if (bank < 0 || bank > 9 || channel < 0 || channel > 9) return -1;
  return bank * 10 + channel;
}

uint8_t PriorityByte(int record) { return uint8_t(((record / 10 + 1) << 4) | (record % 10 + 1)); }

std::string PriorityText(uint8_t priority) {
  int record = PriorityRecord(priority);
  if (record >= 0) return ChannelName(record);
  char text[16];
  std::snprintf(text, sizeof text, "none (0x%02X)", priority);
  return text;
}

}  // namespace cli
