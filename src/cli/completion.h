// What a shell's Tab completion offers, worked out from the subcommand table, so the
// completion scripts of bash, zsh and fish never list a subcommand or an option of
// their own and cannot fall behind the table.
#pragma once
#include <string>
#include <vector>

namespace cli {

// One thing to offer: the word, and a few words on it for the shells that show them.
struct Candidate {
  std::string word;
  std::string description;
};

struct Completion {
  std::vector<Candidate> candidates;
  bool files = false;  // the shell should offer file names too
};

// words: those after the program's name, the last one the word being completed (empty
// when a new word begins). Only the candidates that begin with it are given (memory
// names without regard to case).
Completion Complete(const std::vector<std::string>& words);

// The hidden "--complete WORD..." the completion scripts call: a candidate a line, its
// description after a tab, then ":files" when file names fit too. Returns 0.
int PrintCompletion(const std::vector<std::string>& words);

}  // namespace cli
