// list [FILE]: the printed listing, through the system's own listing, on the printer that
// is standard output here.
#include <cstring>

#include "cli/args.h"
#include "cli/memory_file.h"
#include "cli/subcommand.h"
#include "files/listing.h"
#include "host/cli/cli_host.h"
#include "memory/memory_image.h"
#include "pc/host.h"

namespace cli {

int ListCommand(Invocation& call) {
  ArgList args(call);
  std::vector<std::string> operands = args.Operands(0, 1);
  MemoryFile file = ResolveMemory(operands.empty() ? "" : operands[0]);
  // Checked and read as a memory first: the listing itself prints whatever it finds.
  LoadMemory(file);
  SelectMemory(file);
  zq::PrintListing(file.dosPath.c_str(), file.name);
  auto* cliHost = dynamic_cast<host::CliHost*>(&pc::host());
  if (cliHost) {
    cliHost->ProgramEnded(0);  // the job ends here: the listing is out
    if (int error = cliHost->printerError()) {
      throw Failure{"standard output", error == EPIPE ? "" : std::strerror(error)};
    }
  }
  return 0;
}

}  // namespace cli
