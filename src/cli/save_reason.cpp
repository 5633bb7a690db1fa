#include "cli/save_reason.h"

#include <vector>

#include "host/safety/safety_net.h"
#include "host/trace/link_watch.h"

namespace cli {

namespace {
struct Reasons {
  std::string command;
  std::vector<std::string> words;
  std::string memoryOperand;
  std::string own;
  std::vector<host::LinkSummary> links;  // of this invocation, so far
};
Reasons current;

host::MemoryHistory* BoundHistory() {
  host::SafetyNet* safety = host::BoundSafetyNet();
  return safety ? &safety->history() : nullptr;
}

// A word as a shell would read it back: quoted when it holds anything but plain
// characters.
std::string ShellWord(const std::string& word) {
  bool plain = !word.empty() && word.find_first_not_of(
                                    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                    "0123456789@%+=:,./_-") == std::string::npos;
  if (plain) return word;
  std::string out = "'";
  for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}
// What a send or update did to the memory, told from its links: it stamps the memory
// anew before its first packet, whether the radio then takes them all or not; one that
// wrote nothing stamped nothing.
std::string SendOutcome() {
  // A link still open at the last look is in this one again, as it stands now.
  if (!current.links.empty() && current.links.back().open) current.links.pop_back();
  for (const host::LinkSummary& l : host::Links().Take()) current.links.push_back(l);
  int begun = 0;
  bool whole = true;
  for (const host::LinkSummary& l : current.links) {
    if (l.writesBegun == 0) continue;
    begun += l.writesBegun;
    whole = whole && l.AllWritten();
  }
  if (begun == 0) return "";
  return whole ? " (new stamp)" : ", broken off (new stamp)";
}
}  // namespace

SaveReasons::SaveReasons(const Invocation& call) {
  current = {call.command ? call.command->name : "", call.args, "", "", {}};
  host::Links().Take();  // what went before is none of this invocation's
  if (host::MemoryHistory* history = BoundHistory()) history->SetReason(SaveReason);
}

SaveReasons::~SaveReasons() {
  if (host::MemoryHistory* history = BoundHistory()) history->SetReason(nullptr);
  current = {};
}

void SavingMemory(const MemoryFile& file) { current.memoryOperand = file.operand; }

void ReplacedBy(const std::string& text) { current.own = text; }

std::string ShellWords(const std::string& command, const std::vector<std::string>& words) {
  std::string out = command;
  for (const std::string& word : words) out += " " + ShellWord(word);
  return out;
}

std::string SaveReason() {
  if (!current.own.empty()) return current.own;
  std::vector<std::string> words;
  bool left = current.memoryOperand.empty();
  for (const std::string& word : current.words) {
    if (!left && word == current.memoryOperand) {
      left = true;  // the memory itself goes without saying
      continue;
    }
    words.push_back(word);
  }
  std::string out = ShellWords(current.command, words);
  if (current.command == "send" || current.command == "update") out += SendOutcome();
  return out;
}

}  // namespace cli
