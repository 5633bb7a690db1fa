#include "cli/save_reason.h"

#include <vector>

#include "host/safety/safety_net.h"

namespace cli {

namespace {
struct Reasons {
  std::string command;
  std::vector<std::string> words;
  std::string memoryOperand;
  std::string own;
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
}  // namespace

SaveReasons::SaveReasons(const Invocation& call) {
  current = {call.command ? call.command->name : "", call.args, "", ""};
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
  // Both stamp what they save with the time of the send.
  if (current.command == "send" || current.command == "update") out += " (new stamp)";
  return out;
}

}  // namespace cli
