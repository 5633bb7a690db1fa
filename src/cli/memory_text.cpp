/*
 * Turns fields of memory records into text, and converts between a channel's record number and the
 * byte that names it as priority. Records count from 0 while banks and channels in words count
 * from 1.
 */
#include "cli/memory_text.h"

#include <cstdio>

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

std::string LabelText(const char* label, size_t size) {
  std::string s(label, size);
  for (char& c : s) {
    if (c == 0) c = ' ';  // an empty stamp is zero bytes
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '?';
  }
  size_t end = s.find_last_not_of(' ');
  return end == std::string::npos ? "" : s.substr(0, end + 1);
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
