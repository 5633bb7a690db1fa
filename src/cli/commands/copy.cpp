// copy SOURCE[@VERSION] CHANNELS FILE [--at N]: channels of another memory, or of a
// version in the history, into FILE, at their own numbers or from channel N on.
#include "cli/args.h"
#include "cli/channel_list.h"
#include "cli/memory_edit.h"
#include "cli/memory_operand.h"
#include "cli/subcommand.h"

namespace cli {

int CopyCommand(Invocation& call) {
  ArgList args(call);
  bool dryRun = args.Flag("--dry-run");
  std::optional<std::string> atText = args.Value(nullptr, "--at");
  std::vector<std::string> operands = args.Operands(3, 3);
  std::vector<int> channels = ParseChannels(operands[1]);
  int at = atText ? ParseChannel(*atText) : -1;
  if (at >= 0 && at + int(channels.size()) > 100) {
    throw UsageError{std::to_string(channels.size()) + " channels do not fit from channel " +
                     std::to_string(at + 1) + " on (the last is 100)"};
  }
  LoadOperand(operands[0]);
  Snapshot source = TakeSnapshot();

  MemoryEdit edit(operands[2]);
  for (size_t i = 0; i < channels.size(); ++i) {
    int to = at >= 0 ? at + int(i) : channels[i];
    const zq::MemoryRecord& from = source.records[channels[i]];
    bool gains = HasFreq(from) && !HasFreq(zq::MemoryImage[to]);
    CopyChannel(zq::MemoryImage[to], from);
    // As an entered frequency, one in an empty channel enables its bank.
    if (gains) zq::SetBankMask(uint16_t(zq::BankMask() | (1u << (to / 10))));
  }
  return edit.Finish(dryRun);
}

}  // namespace cli
