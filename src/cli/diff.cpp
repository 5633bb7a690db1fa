// diff A B: what differs between two memories, one line per channel, bank label, bank
// enable, priority or stamp, old -> new. Exit 0 the same, 1 different, 2 trouble.
#include "cli/args.h"
#include "cli/memory_changes.h"
#include "cli/memory_file.h"
#include "cli/memory_version.h"
#include "cli/messages.h"
#include "cli/subcommand.h"

namespace cli {

namespace {
constexpr int kTrouble = 2;
}  // namespace

int DiffCommand(Invocation& call) {
  Snapshot a, b;
  try {
    ArgList args(call);
    std::vector<std::string> operands = args.Operands(2, 2);
    LoadMemoryOrVersion(operands[0]);
    a = TakeSnapshot();
    LoadMemoryOrVersion(operands[1]);
    b = TakeSnapshot();
  } catch (Failure& f) {
    f.status = kTrouble;
    throw;
  }
  std::string out = ChangeLines(CompareMemories(a, b));
  try {
    WriteOut(out);
  } catch (Failure& f) {
    f.status = kTrouble;
    throw;
  }
  return out.empty() ? 0 : 1;
}

}  // namespace cli
