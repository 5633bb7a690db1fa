// Channel lists in CSV to and from the memory image: the export, and the import checked
// row by row against the band plan and the radio's labels before anything is placed.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "memory/memory_image.h"

namespace csv {

// The channels that hold a frequency, in channel order, as CSV text. Label characters
// no CSV reader could take (control characters, bytes above 127, which only a foreign
// file holds) are written as '?'.
std::string WriteChannels(const zq::MemoryRecord image[zq::RECORD_COUNT]);

// One accepted row, ready to be placed.
struct ChannelRow {
  int line = 0;
  int record = 0;  // channel record 0..99
  int32_t freq = 0;
  char label[16];
  bool lockout = false, secure = false, priority = false;
  bool hasBankLabel = false, hasBankEnabled = false;
  char bankLabel[16];
  bool bankEnabled = false;
};

struct Problem {
  int line;
  std::string reason;
};

struct ReadResult {
  // Why the file as a whole cannot be read (no header, a column missing); when set,
  // nothing else counts.
  std::string fileError;
  std::vector<ChannelRow> rows;
  std::vector<Problem> refused;   // one per refused row
  std::vector<Problem> warnings;  // rows taken with a change (a label cut, a step rounded)
};

// at 0 places each row at its Location; at 1..100 places the accepted rows in file
// order from that channel on, whatever their Location says.
ReadResult ReadChannels(std::string_view text, int at);

// Places the rows into the image as the editor would enter them: each channel marked
// changed, its bank enabled by its first frequency unless the row says otherwise.
// Channels no row names are kept.
void PlaceChannels(zq::MemoryRecord image[zq::RECORD_COUNT], const std::vector<ChannelRow>& rows);

}  // namespace csv
