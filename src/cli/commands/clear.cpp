// clear FILE CHANNELS: the channels emptied, as Alt-D empties one.
#include "cli/args.h"
#include "cli/channel_list.h"
#include "cli/memory_edit.h"
#include "cli/memory_text.h"
#include "cli/messages.h"
#include "cli/subcommand.h"

namespace cli {

int ClearCommand(Invocation& call) {
  ArgList args(call);
  bool dryRun = args.Flag("--dry-run");
  std::vector<std::string> operands = args.Operands(2, 2);
  std::vector<int> channels = ParseChannels(operands[1]);
  MemoryEdit edit(operands[0]);
  for (int record : channels) ClearChannel(record);
  int priority = PriorityRecord(zq::Priority());
  for (int record : channels) {
    if (record == priority) {
      Note(std::string(kProgramName) + ": the priority channel, " + ChannelName(record) +
           ", is empty now ('zq5270-cli set FILE N --priority' names another)");
    }
  }
  return edit.Finish(dryRun);
}

}  // namespace cli
