// What the full-screen program's saves are for, as the history notes it beside each
// version, so that the system itself knows nothing of the history. The keys the program
// has read say which command ran; the link's own bytes say what came of it. A save after
// a whole F3 receive, or after F5 or F9 wrote to the radio, replaced the memory for that
// transfer ("F3 receive", "F9 send (new stamp)"; "F9 send, broken off (new stamp)" when
// the radio did not take every packet); a delete comes after F6 and Y ("F6 delete");
// anything else is the program's saving of its edits ("saved by zq5270"). A transfer
// that changed nothing (no radio, a receive broken off and given back, an update with
// nothing to send) is named in no note.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/safety/memory_history.h"
#include "host/trace/link_watch.h"

namespace host {

// For as long as it lives, it watches the keys the program reads and the links of the
// log, and notes every version the history keeps.
class ProgramSaves {
 public:
  ProgramSaves(std::string program, MemoryHistory& history, LinkLog& links = Links());
  ~ProgramSaves();
  ProgramSaves(const ProgramSaves&) = delete;
  ProgramSaves& operator=(const ProgramSaves&) = delete;

  // A keystroke the program has read (ascii 0: an extended key, by its scan code).
  void KeyRead(uint8_t ascii, uint8_t scan);
  // What the save now under way is for; the transfers it tells of are then saved.
  std::string Reason();

 private:
  // What came of the transfer key pressed last, from the links since, into transfers_.
  void Conclude();

  std::string program_;
  MemoryHistory& history_;
  LinkLog& links_;
  uint8_t transferKey_ = 0;             // F3, F5 or F9 (scan code) not yet concluded
  std::vector<std::string> transfers_;  // since the last save of the memory
  struct Key {
    uint8_t ascii = 1, scan = 0;
  } last_, beforeLast_;
};

}  // namespace host
