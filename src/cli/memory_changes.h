// What differs between two memories, as data: one change per channel, bank label, bank
// enable, priority or stamp that differs, each with its fields old and new. diff prints
// these lines, and so does an import's dry run.
#pragma once
#include <string>
#include <vector>

#include "cli/memory_file.h"

namespace cli {

struct MemoryChange {
  enum class Kind { Channel, BankLabel, BankEnabled, Priority, Stamp };
  enum class Field { Frequency, Label, Lockout, Secure, Enabled, Priority, Stamp };
  struct FieldChange {
    Field field;
    // As the listing shows them: "146.5200" or "--------", a label without its
    // trailing blanks, "yes" or "no", a channel's name, a stamp ("" for none).
    std::string from, to;
  };
  Kind kind;
  int number;  // the channel 1..100 or the bank 1..10; 0 for the priority and the stamp
  std::vector<FieldChange> fields;
};

std::vector<MemoryChange> CompareMemories(const Snapshot& a, const Snapshot& b);

// "channel 2 (bank 1 channel 2): frequency 162.5500 -> 118.6000, label 'A' -> 'B'"
std::string ChangeLine(const MemoryChange& change);
// Every change's line, each ending in a newline.
std::string ChangeLines(const std::vector<MemoryChange>& changes);

}  // namespace cli
