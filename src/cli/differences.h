// What differs between two memories, field by field: in words for diff and the editing
// subcommands, and as JSON for diff --json.
#pragma once
#include <string>
#include <vector>

#include "cli/memory_file.h"

namespace cli {

struct Change {
  std::string kind;      // "channel", "bank", "priority" or "stamp"
  int number = 0;        // the channel (1-100) or bank (1-10); 0 for priority and stamp
  std::string field;     // "frequency", "label", "lockout", "secure", "enabled"; "" otherwise
  std::string from, to;  // in words, as diff prints them
  std::string fromJson, toJson;  // as JSON values
};

// In the order diff prints them: channels, banks, priority, stamp.
std::vector<Change> Differences(const Snapshot& a, const Snapshot& b);

// One line per channel (its changes after one another), bank label, bank enable,
// priority or stamp: "channel 1 (bank 1 channel 1): frequency 29.0000 -> 146.5200".
std::string DifferencesText(const std::vector<Change>& changes);

// {"kind": ..., "number": ..., "field": ..., "from": ..., "to": ...}
std::string ChangeJson(const Change& change);

// A frequency as JSON: "146.5200", or null for a channel without one.
std::string FreqJson(const zq::MemoryRecord& channel);

}  // namespace cli
