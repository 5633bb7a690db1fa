// set FILE CHANNELS [--frequency MHZ] [--label TEXT] [--lockout yes|no] [--secure yes|no]
// [--priority]: one value for one channel or many, as the editor and the Alt keys set it.
#include <cstring>

#include "cli/args.h"
#include "cli/channel_list.h"
#include "cli/memory_edit.h"
#include "cli/memory_text.h"
#include "cli/messages.h"
#include "cli/subcommand.h"

namespace cli {

namespace {
std::optional<bool> YesNo(const std::optional<std::string>& text, const char* option) {
  if (!text) return std::nullopt;
  if (*text == "yes" || *text == "y") return true;
  if (*text == "no" || *text == "n") return false;
  throw UsageError{std::string(option) + " wants yes or no, not '" + Printable(*text) + "'"};
}
}  // namespace

int SetCommand(Invocation& call) {
  ArgList args(call);
  bool dryRun = args.Flag("--dry-run");
  std::optional<std::string> freqText = args.Value(nullptr, "--frequency");
  std::optional<std::string> labelText = args.Value(nullptr, "--label");
  std::optional<bool> lockout = YesNo(args.Value(nullptr, "--lockout"), "--lockout");
  std::optional<bool> secure = YesNo(args.Value(nullptr, "--secure"), "--secure");
  bool priority = args.Flag("--priority");
  std::vector<std::string> operands = args.Operands(2, 2);
  std::vector<int> channels = ParseChannels(operands[1]);
  if (!freqText && !labelText && !lockout && !secure && !priority) {
    throw UsageError{
        "nothing to set: give --frequency, --label, --lockout, --secure or --priority"};
  }
  if (priority && channels.size() != 1) {
    throw UsageError{"--priority makes one channel the priority channel, not " +
                     std::to_string(channels.size())};
  }
  int32_t freq = freqText ? ParseFrequency(*freqText) : 0;
  char label[16];
  if (labelText) ParseLabel(*labelText, "label", label);

  MemoryEdit edit(operands[0]);
  // As Alt-L, Alt-S and Alt-P, the attributes need a frequency; in a list, the empty
  // channels are passed over.
  std::vector<int> empty;
  for (int record : channels) {
    zq::MemoryRecord& r = zq::MemoryImage[record];
    if (freqText) EnterFrequency(record, freq);
    if (labelText) std::memcpy(r.Label, label, sizeof r.Label);
    if (!HasFreq(r)) {
      if (lockout || secure || priority) empty.push_back(record);
      continue;
    }
    if (lockout) r.Flags = *lockout ? r.Flags | zq::FLAG_LOCKOUT : r.Flags & ~zq::FLAG_LOCKOUT;
    if (secure) r.Flags = *secure ? r.Flags | zq::FLAG_SECURE : r.Flags & ~zq::FLAG_SECURE;
    if (priority) zq::Priority() = PriorityByte(record);
  }
  if (!empty.empty()) {
    std::string what = ChannelsText(empty) + (empty.size() == 1 ? " holds" : " hold") +
                       " no frequency; --lockout, --secure and --priority need one";
    if (empty.size() == channels.size()) throw Failure{edit.file().shown, what};
    Note(std::string(kProgramName) + ": " + what + ": passed over");
  }
  return edit.Finish(dryRun);
}

}  // namespace cli
