// copy SOURCE[@VERSION] CHANNELS FILE [--at N] [--dry-run]: channels of another memory, or
// of a version in the history, into FILE, at their own numbers or from channel N on. The
// priority is a mark of its channel: the source's priority channel, copied, takes it
// along, as swap and sort move it with its channel.
#include "cli/args.h"
#include "cli/channel_list.h"
#include "cli/memory_edit.h"
#include "cli/memory_operand.h"
#include "cli/memory_text.h"
#include "cli/messages.h"
#include "cli/save_reason.h"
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
  int sourcePriority = PriorityRecord(source.records[zq::HEADER_RECORD].Flags);

  MemoryEdit edit(operands[2]);
  int priority = PriorityRecord(zq::Priority());
  int follows = -1, overwritten = -1;
  for (size_t i = 0; i < channels.size(); ++i) {
    int to = at >= 0 ? at + int(i) : channels[i];
    const zq::MemoryRecord& from = source.records[channels[i]];
    bool gains = HasFreq(from) && !HasFreq(zq::MemoryImage[to]);
    CopyChannel(zq::MemoryImage[to], from);
    // As an entered frequency, one in an empty channel enables its bank.
    if (gains) zq::SetBankMask(uint16_t(zq::BankMask() | (1u << (to / 10))));
    if (channels[i] == sourcePriority && HasFreq(from)) follows = to;
    if (to == priority) overwritten = to;
  }
  if (follows >= 0) {
    zq::Priority() = PriorityByte(follows);
  } else if (overwritten >= 0 && !HasFreq(zq::MemoryImage[overwritten])) {
    // The radio keeps a priority channel; as after Alt-D, the empty one is said.
    Note(std::string(kProgramName) + ": the priority channel, " + ChannelName(overwritten) +
         ", is empty now ('zq5270-cli set FILE N --priority' names another)");
  }
  // The source may have the target's name (copy FIELD@2 1 FIELD): said in full.
  std::vector<std::string> words = {operands[0], operands[1]};
  if (atText) words.insert(words.end(), {"--at", *atText});
  ReplacedBy(ShellWords("copy", words));
  return edit.Finish(dryRun);
}

}  // namespace cli
