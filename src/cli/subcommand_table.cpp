// Every subcommand of the companion, one row each; --help is printed from this table.
#include "cli/subcommand.h"

namespace cli {

int ListCommand(Invocation& call);

const std::vector<Subcommand>& Subcommands() {
  static const std::vector<Subcommand> table = {
      {"list", ListCommand, "[FILE]", "print the listing of a memory, as F8 prints it",
       "FILE  a memory name (FIELD is FIELD.DAT in the data folder) or a path to a\n"
       "      memory file; without it, the program's current memory\n"},
  };
  return table;
}

const Subcommand* FindSubcommand(const std::string& name) {
  for (const Subcommand& c : Subcommands()) {
    if (name == c.name) return &c;
  }
  return nullptr;
}

}  // namespace cli
