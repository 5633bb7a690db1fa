#include "cli/args.h"

#include "cli/messages.h"

namespace cli {

namespace {
bool IsOption(const std::string& w) { return w.size() > 1 && w[0] == '-'; }
}  // namespace

ArgList::ArgList(const Invocation& call) {
  bool ended = false;
  for (const std::string& w : call.args) {
    // Only the first "--" is dropped; a second one is kept as an operand.
    if (!ended && w == "--") {
      ended = true;
    } else {
      (ended ? after_ : words_).push_back(w);
    }
  }
}

bool ArgList::Flag(const char* longName) {
  bool found = false;
  for (size_t i = 0; i < words_.size();) {
    if (words_[i] == longName) {
      found = true;
      // The erase moves the next word to i, so i stays; repeats of the flag go too.
      words_.erase(words_.begin() + long(i));
    } else {
      ++i;
    }
  }
  return found;
}

std::optional<std::string> ArgList::Value(const char* shortName, const char* longName) {
  std::optional<std::string> value;
  const std::string longEq = std::string(longName) + "=";
  for (size_t i = 0; i < words_.size();) {
    const std::string& w = words_[i];
    size_t take = 0;
    if (w == longName || (shortName && w == shortName)) {
      // The following word is the value whatever it looks like: "-o -x" gives "-x".
      if (i + 1 >= words_.size()) throw UsageError{"option '" + w + "' needs a value"};
      value = words_[i + 1];
      take = 2;
    } else if (w.rfind(longEq, 0) == 0) {
      value = w.substr(longEq.size());
      take = 1;
    } else if (shortName && w.size() > 2 && w.rfind(shortName, 0) == 0 && w[1] != '-') {
      value = w.substr(2);
      take = 1;
    }
    if (take) {
      words_.erase(words_.begin() + long(i), words_.begin() + long(i + take));
    } else {
      ++i;
    }
  }
  // When the option is repeated, the last value wins, and every occurrence has been removed.
  return value;
}

std::vector<std::string> ArgList::Values(const char* longName) {
  std::vector<std::string> values;
  const std::string longEq = std::string(longName) + "=";
  for (size_t i = 0; i < words_.size();) {
    const std::string& w = words_[i];
    if (w == longName) {
      if (i + 1 >= words_.size()) throw UsageError{"option '" + w + "' needs a value"};
      values.push_back(words_[i + 1]);
      words_.erase(words_.begin() + long(i), words_.begin() + long(i + 2));
    } else if (w.rfind(longEq, 0) == 0) {
      values.push_back(w.substr(longEq.size()));
      words_.erase(words_.begin() + long(i));
    } else {
      ++i;
    }
  }
  return values;
}

std::vector<std::string> ArgList::Operands(size_t min, size_t max) {
  std::vector<std::string> operands;
  for (const std::string& w : words_) {
    if (IsOption(w)) throw UsageError{"unknown option '" + Printable(w) + "'"};
    operands.push_back(w);
  }
  operands.insert(operands.end(), after_.begin(), after_.end());
  if (operands.size() < min) throw UsageError{"missing operand"};
  if (operands.size() > max) {
    throw UsageError{"extra operand '" + Printable(operands[max]) + "'"};
  }
  return operands;
}

bool AsksForHelp(const std::vector<std::string>& words) {
  for (const std::string& w : words) {
    if (w == "--") return false;
    if (w == "--help" || w == "-h") return true;
  }
  return false;
}

}  // namespace cli
