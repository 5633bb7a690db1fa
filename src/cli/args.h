// The words of one subcommand: options anywhere before "--", operands after them.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "cli/subcommand.h"

namespace cli {

class ArgList {
 public:
  explicit ArgList(const Invocation& call);

  // Takes the option if it is there ("--dry-run").
  bool Flag(const char* longName);
  // Takes an option with a value: "-o OUT", "-oOUT", "--output OUT", "--output=OUT"
  // (shortName may be null). A missing value is a usage error.
  std::optional<std::string> Value(const char* shortName, const char* longName);
  // Every value of an option that may be given more than once ("--port A --port B").
  std::vector<std::string> Values(const char* longName);
  // The operands, once every option was taken: an option left over, or fewer than min
  // or more than max operands, is a usage error. "-" is an operand.
  std::vector<std::string> Operands(size_t min, size_t max);

 private:
  std::vector<std::string> words_;  // before "--"
  std::vector<std::string> after_;  // after "--": operands only
};

// Whether the words ask for help (before any "--").
bool AsksForHelp(const std::vector<std::string>& words);

}  // namespace cli
