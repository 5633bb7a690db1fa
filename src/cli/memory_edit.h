// An edit of a memory from the shell: the memory loaded, changed in MemoryImage as the
// program's own commands change it, then every record that now differs marked changed
// (so an update sends exactly those) and the memory saved through the common save,
// which keeps the old content in the history. What changed is printed as diff prints it.
#pragma once
#include <cstdint>
#include <string>

#include "cli/memory_file.h"

namespace cli {

class MemoryEdit {
 public:
  // Loads the memory; it must exist.
  explicit MemoryEdit(const std::string& operand);
  const MemoryFile& file() const { return file_; }
  const Snapshot& before() const { return before_; }
  // Marks, saves and tells; nothing is written when nothing changed. A dry run tells
  // what would change and writes nothing, refused as the save would be (a memory that
  // zq5270 holds). Returns the status.
  int Finish(bool dryRun = false);

 private:
  MemoryFile file_;
  Snapshot before_;
};

// A frequency in MHz as the editor takes a typed one: checked against the bands and
// stepped to its band; a whole number needs no point. A usage error when refused.
int32_t ParseFrequency(const std::string& text);
// A label as the radio holds it: 7-bit printable text, cut to 16 characters (with a
// note), padded with blanks. A usage error for a character it cannot hold.
void ParseLabel(const std::string& text, const char* what, char label[16]);

// The editor's frequency commit: the channel holds freq and is unlocked; a channel that
// was empty enables its bank.
void EnterFrequency(int record, int32_t freq);
// Alt-D: no frequency, locked out, blank label; priority and banks untouched.
void ClearChannel(int record);
// The channel's content (flags, frequency, label) from another record; marks stay.
void CopyChannel(zq::MemoryRecord& to, const zq::MemoryRecord& from);
// Moves within the memory enable a bank that held no frequency before and holds one now.
void EnableBanksGainingFrequencies(const Snapshot& before);

bool HasFreq(const zq::MemoryRecord& r);

}  // namespace cli
