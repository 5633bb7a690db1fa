// swap FILE A B: two channels change places; the priority follows its channel.
#include "cli/args.h"
#include "cli/channel_list.h"
#include "cli/memory_edit.h"
#include "cli/memory_text.h"
#include "cli/subcommand.h"

namespace cli {

int SwapCommand(Invocation& call) {
  ArgList args(call);
  bool dryRun = args.Flag("--dry-run");
  std::vector<std::string> operands = args.Operands(3, 3);
  int a = ParseChannel(operands[1]), b = ParseChannel(operands[2]);
  MemoryEdit edit(operands[0]);
  CopyChannel(zq::MemoryImage[a], edit.before().records[b]);
  CopyChannel(zq::MemoryImage[b], edit.before().records[a]);
  int priority = PriorityRecord(zq::Priority());
  int moved = priority == a ? b : priority == b ? a : -1;
  if (moved >= 0) zq::Priority() = PriorityByte(moved);
  EnableBanksGainingFrequencies(edit.before());
  return edit.Finish(dryRun);
}

}  // namespace cli
