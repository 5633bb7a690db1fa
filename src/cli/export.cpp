// export [FILE] [-o OUT.csv]: the channels as CSV, on standard output or into OUT.
#include "cli/args.h"
#include "cli/host_files.h"
#include "cli/memory_file.h"
#include "cli/subcommand.h"
#include "csv/channel_rows.h"

namespace cli {

int ExportCommand(Invocation& call) {
  ArgList args(call);
  std::string out = args.Value("-o", "--output").value_or("-");
  std::vector<std::string> operands = args.Operands(0, 1);
  MemoryFile file = ResolveMemory(operands.empty() ? "" : operands[0]);
  LoadMemory(file);
  WriteHostFile(out, csv::WriteChannels(zq::MemoryImage));
  return 0;
}

}  // namespace cli
