// The companion's help: the list of subcommands from the table, and one subcommand's.
#pragma once
#include "cli/subcommand.h"

namespace cli {

void PrintHelp();
void PrintSubcommandHelp(const Subcommand& c);

}  // namespace cli
