// restore FILE VERSION [--dry-run]: a kept version back in place, the content it
// replaces kept first; what changes is printed as diff prints it.
#include <cstring>

#include "cli/args.h"
#include "cli/differences.h"
#include "cli/memory_file.h"
#include "cli/memory_version.h"
#include "cli/messages.h"
#include "cli/save_reason.h"
#include "cli/subcommand.h"
#include "memory/memory_image.h"

namespace cli {

int RestoreCommand(Invocation& call) {
  ArgList args(call);
  bool dryRun = args.Flag("--dry-run");
  std::vector<std::string> operands = args.Operands(2, 2);
  MemoryFile file = ResolveMemory(operands[0]);
  std::string id = FindVersion(file, operands[1]);
  bool present = MemoryExists(file);
  if (present) LoadMemory(file);
  Snapshot before = TakeSnapshot();
  LoadVersion(file, id);
  Snapshot after = TakeSnapshot();
  if (present && std::memcmp(&before, &after, sizeof before) == 0) {
    Note(std::string(kProgramName) + ": " + file.shown + " holds version " + id +
         " already; left as it was");
    return 0;
  }
  // A memory that is gone comes back whole: every line of it would be a change.
  std::string changes = present ? DifferencesText(Differences(before, after)) : "";
  std::string gone = present ? "" : " (it was not there; the version comes back whole)";
  if (dryRun) {
    HoldMemory(file);  // refused as the restore itself would be
    WriteOut(changes);
    Note(std::string(kProgramName) + ": " + file.shown + ": version " + id + " would be restored" +
         gone + "; a dry run, nothing written");
    return 0;
  }
  // Numbers move as versions are kept: the note names the version by its id.
  ReplacedBy("restore " + id);
  // The save goes through the DOS rename, which keeps what the file held as a version.
  SaveMemory(file);
  WriteOut(changes + "restored " + file.shown + " from version " + id + gone + "\n");
  return 0;
}

}  // namespace cli
