// export [FILE[@VERSION]] [-o OUT.csv]: the channels as CSV, on standard output or into OUT.
#include "cli/args.h"
#include "cli/host_files.h"
#include "cli/memory_operand.h"
#include "cli/subcommand.h"
#include "csv/channel_rows.h"

namespace cli {

int ExportCommand(Invocation& call) {
  ArgList args(call);
  std::string out = args.Value("-o", "--output").value_or("-");
  std::vector<std::string> operands = args.Operands(0, 1);
  LoadOperand(operands.empty() ? "" : operands[0]);
  WriteHostFile(out, csv::WriteChannels(zq::MemoryImage));
  return 0;
}

}  // namespace cli
