// What the full-screen program's saves are for, as the history notes it beside each
// version: told from the keys the program has read, so the system itself knows nothing
// of the history. A save after F3, F5 or F9 replaced the memory for that transfer ("F3
// receive"); a delete comes after F6 and Y ("F6 delete"); anything else is the
// program's saving of its edits ("saved by zq5270").
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/safety/memory_history.h"

namespace host {

// For as long as it lives, it watches the keys the program reads and notes every
// version the history keeps.
class ProgramSaves {
 public:
  ProgramSaves(std::string program, MemoryHistory& history);
  ~ProgramSaves();
  ProgramSaves(const ProgramSaves&) = delete;
  ProgramSaves& operator=(const ProgramSaves&) = delete;

  // A keystroke the program has read (ascii 0: an extended key, by its scan code).
  void KeyRead(uint8_t ascii, uint8_t scan);
  // What the save now under way is for; the transfers it tells of are then saved.
  std::string Reason();

 private:
  std::string program_;
  MemoryHistory& history_;
  std::vector<std::string> transfers_;  // since the last save of the memory
  struct Key {
    uint8_t ascii = 1, scan = 0;
  } last_, beforeLast_;
};

}  // namespace host
