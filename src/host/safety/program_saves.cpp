#include "host/safety/program_saves.h"

#include <utility>

#include "pc/keyboard.h"
#include "pc/scan_codes.h"

namespace host {

namespace {
bool Extended(uint8_t ascii, uint8_t scan, uint8_t key) { return ascii == 0 && scan == key; }
}  // namespace

ProgramSaves::ProgramSaves(std::string program, MemoryHistory& history)
    : program_(std::move(program)), history_(history) {
  pc::WatchKeys([this](uint8_t ascii, uint8_t scan) { KeyRead(ascii, scan); });
  history_.SetReason([this] { return Reason(); });
}

ProgramSaves::~ProgramSaves() {
  history_.SetReason(nullptr);
  pc::WatchKeys(nullptr);
}

void ProgramSaves::KeyRead(uint8_t ascii, uint8_t scan) {
  // F7 saves the memory before its panel opens: by the next key, that save is behind.
  if (Extended(last_.ascii, last_.scan, pc::SCAN_F7)) transfers_.clear();
  const char* transfer = Extended(ascii, scan, pc::SCAN_F3)   ? "F3 receive"
                         : Extended(ascii, scan, pc::SCAN_F5) ? "F5 update (new stamp)"
                         : Extended(ascii, scan, pc::SCAN_F9) ? "F9 send (new stamp)"
                                                              : nullptr;
  if (transfer && (transfers_.empty() || transfers_.back() != transfer)) {
    transfers_.push_back(transfer);
  }
  beforeLast_ = last_;
  last_ = {ascii, scan};
}

std::string ProgramSaves::Reason() {
  // F6 asks Y/N; the delete follows the Y.
  if (Extended(beforeLast_.ascii, beforeLast_.scan, pc::SCAN_F6) &&
      (last_.ascii == 'Y' || last_.ascii == 'y')) {
    return "F6 delete";
  }
  if (transfers_.empty()) return "saved by " + program_;
  std::string out;
  for (const std::string& t : transfers_) out += (out.empty() ? "" : ", ") + t;
  transfers_.clear();
  return out;
}

}  // namespace host
