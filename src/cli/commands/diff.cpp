// diff [--json] A B: what differs between two memories, one line per channel, bank label,
// bank enable, priority or stamp, old -> new. Exit 0 the same, 1 different, 2 trouble.
#include "cli/args.h"
#include "cli/differences.h"
#include "cli/json.h"
#include "cli/memory_operand.h"
#include "cli/messages.h"
#include "cli/subcommand.h"

namespace cli {

namespace {
constexpr int kTrouble = 2;

std::string Json(const ReadMemory& a, const ReadMemory& b, const std::vector<Change>& changes) {
  std::vector<std::string> items;
  for (const Change& c : changes) items.push_back(ChangeJson(c));
  return JsonDocument({{"a", JsonString(a.file.shown)},
                       {"b", JsonString(b.file.shown)},
                       {"same", JsonBool(changes.empty())},
                       {"changes", JsonArray(items)}});
}
}  // namespace

int DiffCommand(Invocation& call) {
  Snapshot a, b;
  ReadMemory ra, rb;
  bool json = false;
  try {
    ArgList args(call);
    json = args.Flag("--json");
    std::vector<std::string> operands = args.Operands(2, 2);
    ra = LoadOperand(operands[0]);
    a = TakeSnapshot();
    rb = LoadOperand(operands[1]);
    b = TakeSnapshot();
  } catch (Failure& f) {
    f.status = kTrouble;
    throw;
  }
  std::vector<Change> changes = Differences(a, b);
  try {
    WriteOut(json ? Json(ra, rb, changes) : DifferencesText(changes));
  } catch (Failure& f) {
    f.status = kTrouble;
    throw;
  }
  return changes.empty() ? 0 : 1;
}

}  // namespace cli
