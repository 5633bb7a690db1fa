// Channel lists in CSV to and from the memory image: the export, and the import checked
// row by row against the band plan and the radio's labels before anything is placed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "csv/problem_list.h"
#include "memory/changed_records.h"
#include "memory/memory_image.h"

namespace csv {

// The channels that hold a frequency, in channel order, as CSV text. Label characters
// no CSV reader could take (control characters, bytes above 127, which only a foreign
// file holds) are written as '?'.
std::string WriteChannels(const zq::MemoryRecord image[zq::RECORD_COUNT]);

// The exported labels that hold such characters: channel records, and banks (0..9) whose
// label goes out on a row.
struct ForeignLabels {
  std::vector<int> channels, banks;
};
ForeignLabels FindForeignLabels(const zq::MemoryRecord image[zq::RECORD_COUNT]);

// One accepted row, ready to be placed. A field whose column the file does not have is
// not given, and the channel keeps what it holds there.
struct ChannelRow {
  int line = 0;
  int record = 0;      // channel record 0..99
  bool clear = false;  // a Location with an empty Frequency: the channel is cleared
  int32_t freq = 0;
  bool hasLabel = false, hasLockout = false, hasSecure = false, hasPriority = false;
  char label[16];
  bool lockout = false, secure = false, priority = false;
  bool hasBankLabel = false, hasBankEnabled = false;
  char bankLabel[16];
  bool bankEnabled = false;
};

struct ReadResult {
  // Why the file as a whole cannot be read (no header, a column missing, a quote left
  // open at fileErrorLine); when set, nothing else counts.
  std::string fileError;
  int fileErrorLine = 0;
  std::vector<ChannelRow> rows;  // at most one a channel, so at most 100
  bool named[100] = {};          // channels a row names, accepted or refused
  int rowCount = 0, refusedCount = 0;
  ProblemList problems;  // refusals, and rows taken with a change (a label cut, a step rounded)
};

// at 0 places each row at its Location; at 1..100 places the accepted rows in file
// order from that channel on, whatever their Location says. The text is read one record
// at a time, so no size of file takes more room than its text. listed bounds the
// problems listed (0: all of them).
ReadResult ReadChannels(std::string_view text, int at, size_t listed = ProblemList::kListed);

struct Placed {
  int channels = 0;  // rows placed
  int cleared = 0;   // channels that held a frequency and hold none now
  std::vector<Problem> notes;
  zq::ChangedRecords changed;  // the records that differ now, marked changed
  int priorityEmptied = -1;    // the priority channel, when it held a frequency and now not
  std::string refusal;         // why the image as placed cannot be written
};

// Places the rows into the image as the editor would enter them: a bank enabled by its
// first frequency unless the row says otherwise, and exactly the records that now differ
// marked changed. Channels no row names are kept, or with replace cleared as the editor
// clears one. Where the file has no Skip, Secure or Priority column, a row carrying a
// memory of the image (its own channel's frequency, or a channel's frequency and name
// that the file moves away) keeps that memory's lockout, secure mark and priority.
Placed PlaceChannels(zq::MemoryRecord image[zq::RECORD_COUNT], const ReadResult& read,
                     bool replace = false);

}  // namespace csv
