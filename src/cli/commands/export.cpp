// export [FILE[@VERSION]] [-o OUT.csv]: the channels as CSV, on standard output or into OUT.
#include "cli/args.h"
#include "cli/host_files.h"
#include "cli/memory_operand.h"
#include "cli/messages.h"
#include "cli/subcommand.h"
#include "csv/channel_rows.h"

namespace cli {

int ExportCommand(Invocation& call) {
  ArgList args(call);
  std::string out = args.Value("-o", "--output").value_or("-");
  std::vector<std::string> operands = args.Operands(0, 1);
  LoadOperand(operands.empty() ? "" : operands[0]);
  WriteHostFile(out, csv::WriteChannels(zq::MemoryImage));
  // A label the radio gave with a control code in it: say which, so '?' is not taken for it.
  csv::ForeignLabels foreign = csv::FindForeignLabels(zq::MemoryImage);
  std::string which;
  auto add = [&](const std::vector<int>& list, const char* one, const char* many, int base) {
    if (list.empty()) return;
    which += std::string(which.empty() ? "" : " and ") + (list.size() == 1 ? one : many);
    for (size_t k = 0; k < list.size(); ++k) {
      which += (k ? ", " : " ") + std::to_string(list[k] + base);
    }
  };
  add(foreign.channels, "channel", "channels", 1);
  add(foreign.banks, "bank", "banks", 1);
  if (!which.empty()) {
    Note(std::string(kProgramName) + ": warning: the labels of " + which +
         " hold characters no CSV can carry (control codes, bytes above 127): written as '?' "
         "('zq5270-cli show' shows them as \\xNN)");
  }
  return 0;
}

}  // namespace cli
