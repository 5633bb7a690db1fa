// sort FILE [--by frequency|label] [--bank N]: the channels of each bank (or of bank N)
// in order, the empty ones last; the priority follows its channel.
#include <algorithm>
#include <cctype>
#include <string>

#include "cli/args.h"
#include "cli/channel_list.h"
#include "cli/memory_edit.h"
#include "cli/memory_text.h"
#include "cli/messages.h"
#include "cli/subcommand.h"

namespace cli {

namespace {
std::string SortKey(const zq::MemoryRecord& r) {
  std::string key = LabelText(r.Label);
  for (char& c : key) c = char(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

// Channels with a frequency first, in order of the key; a blank label sorts after the
// others; ties keep their order.
bool Before(const zq::MemoryRecord& x, const zq::MemoryRecord& y, bool byLabel) {
  if (HasFreq(x) != HasFreq(y)) return HasFreq(x);
  if (!HasFreq(x)) return false;
  if (byLabel) {
    std::string kx = SortKey(x), ky = SortKey(y);
    if (kx.empty() != ky.empty()) return !kx.empty();
    if (kx != ky) return kx < ky;
  }
  return zq::GetFreq(x) < zq::GetFreq(y);
}
}  // namespace

int SortCommand(Invocation& call) {
  ArgList args(call);
  bool dryRun = args.Flag("--dry-run");
  std::string by = args.Value(nullptr, "--by").value_or("frequency");
  std::optional<std::string> bankText = args.Value(nullptr, "--bank");
  std::vector<std::string> operands = args.Operands(1, 1);
  if (by != "frequency" && by != "label") {
    throw UsageError{"--by wants frequency or label, not '" + Printable(by) + "'"};
  }
  int only = bankText ? ParseBank(*bankText) : -1;

  MemoryEdit edit(operands[0]);
  const zq::MemoryRecord* old = edit.before().records;
  int priority = PriorityRecord(zq::Priority());
  for (int bank = 0; bank < 10; ++bank) {
    if (only >= 0 && bank != only) continue;
    int order[10];
    for (int c = 0; c < 10; ++c) order[c] = bank * 10 + c;
    std::stable_sort(order, order + 10,
                     [&](int x, int y) { return Before(old[x], old[y], by == "label"); });
    for (int c = 0; c < 10; ++c) {
      CopyChannel(zq::MemoryImage[bank * 10 + c], old[order[c]]);
      if (order[c] == priority) zq::Priority() = PriorityByte(bank * 10 + c);
    }
  }
  return edit.Finish(dryRun);
}

}  // namespace cli
