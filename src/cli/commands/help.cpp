// help [SUBCOMMAND]: the help, or a subcommand's, as SUBCOMMAND --help gives it.
#include "cli/help.h"

#include <string>
#include <vector>

#include "cli/args.h"
#include "cli/messages.h"
#include "cli/subcommand.h"

namespace cli {

int HelpCommand(Invocation& call) {
  ArgList args(call);
  std::vector<std::string> operands = args.Operands(0, 1);
  if (operands.empty()) {
    PrintHelp();
    return 0;
  }
  const Subcommand* c = FindSubcommand(operands[0]);
  if (!c) throw UsageError{"unknown subcommand '" + Printable(operands[0]) + "'"};
  PrintSubcommandHelp(*c);
  return 0;
}

}  // namespace cli
