// restore FILE VERSION: a kept version back in place, the content it replaces kept first.
#include <cstring>

#include "cli/args.h"
#include "cli/memory_file.h"
#include "cli/memory_version.h"
#include "cli/messages.h"
#include "cli/subcommand.h"
#include "memory/memory_image.h"

namespace cli {

int RestoreCommand(Invocation& call) {
  ArgList args(call);
  std::vector<std::string> operands = args.Operands(2, 2);
  MemoryFile file = ResolveMemory(operands[0]);
  std::string id = FindVersion(file, operands[1]);
  LoadVersion(file, id);
  // The save goes through the DOS rename, which keeps what the file held as a version.
  SaveMemory(file);
  WriteOut("restored " + file.shown + " from version " + id + "\n");
  return 0;
}

}  // namespace cli
