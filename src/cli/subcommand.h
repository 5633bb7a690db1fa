// The companion's subcommands: one table of name, handler, synopsis and one-line
// summary, from which the help is printed, and the two ways a subcommand gives up.
#pragma once
#include <string>
#include <vector>

namespace cli {

// The words after the subcommand's name, and the row that runs them.
struct Subcommand;
struct Invocation {
  const Subcommand* command;
  std::vector<std::string> args;
};

using Handler = int (*)(Invocation& call);

struct Subcommand {
  const char* name;
  Handler run;
  const char* synopsis;  // the operands and options after the name
  const char* summary;   // one line
  const char* details;   // the options and operands, one per line, for --help
};

// The table, in the order --help lists it.
const std::vector<Subcommand>& Subcommands();
const Subcommand* FindSubcommand(const std::string& name);

// A usage mistake: one line, then "Try ... --help", status 2.
struct UsageError {
  std::string message;
};

// The work failed: "zq5270-cli: what: why", status 1 unless the subcommand says otherwise.
struct Failure {
  std::string what;
  std::string why;
  int status = 1;
};

}  // namespace cli
