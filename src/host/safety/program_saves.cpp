#include "host/safety/program_saves.h"

#include <utility>

#include "pc/keyboard.h"
#include "pc/scan_codes.h"

namespace host {

namespace {
bool Extended(uint8_t ascii, uint8_t scan, uint8_t key) { return ascii == 0 && scan == key; }

bool IsTransferKey(uint8_t ascii, uint8_t scan) {
  return Extended(ascii, scan, pc::SCAN_F3) || Extended(ascii, scan, pc::SCAN_F5) ||
         Extended(ascii, scan, pc::SCAN_F9);
}

// The note for what a transfer key's links did, or "" when they changed no memory.
std::string TransferNote(uint8_t key, const std::vector<LinkSummary>& links) {
  if (key == pc::SCAN_F3) {
    for (const LinkSummary& l : links) {
      if (l.WholeMemoryRead()) return "F3 receive";
    }
    return "";  // a receive that did not end gives the memory back as it was
  }
  // A send stamps the memory anew before its first packet; an update that found nothing
  // to send writes none.
  int begun = 0;
  bool whole = true;
  for (const LinkSummary& l : links) {
    if (l.writesBegun == 0) continue;
    begun += l.writesBegun;
    whole = whole && l.AllWritten();
  }
  if (begun == 0) return "";
  std::string name = key == pc::SCAN_F5 ? "F5 update" : "F9 send";
  return name + (whole ? "" : ", broken off") + " (new stamp)";
}
}  // namespace

ProgramSaves::ProgramSaves(std::string program, MemoryHistory& history, LinkLog& links)
    : program_(std::move(program)), history_(history), links_(links) {
  links_.Take();  // what went before is no transfer of this program's
  pc::WatchKeys([this](uint8_t ascii, uint8_t scan) { KeyRead(ascii, scan); });
  history_.SetReason([this] { return Reason(); });
}

ProgramSaves::~ProgramSaves() {
  history_.SetReason(nullptr);
  pc::WatchKeys(nullptr);
}

void ProgramSaves::Conclude() {
  if (transferKey_ == 0) return;
  std::string note = TransferNote(transferKey_, links_.Take());
  transferKey_ = 0;
  if (!note.empty() && (transfers_.empty() || transfers_.back() != note)) {
    transfers_.push_back(note);
  }
}

void ProgramSaves::KeyRead(uint8_t ascii, uint8_t scan) {
  // F7 saves the memory before its panel opens: by the next key, that save is behind.
  if (Extended(last_.ascii, last_.scan, pc::SCAN_F7)) {
    Conclude();
    transfers_.clear();
  }
  if (IsTransferKey(ascii, scan)) {
    Conclude();
    links_.Take();  // the links from here on are this key's
    transferKey_ = scan;
  }
  beforeLast_ = last_;
  last_ = {ascii, scan};
}

std::string ProgramSaves::Reason() {
  Conclude();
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
