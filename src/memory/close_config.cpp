// Exit: the configuration record written back when it changed, and the file closed.
#include "memory/config.h"
#include "memory/config_internal.h"
#include "memory/memory_internal.h"
#include "pc/dos.h"

namespace zq {

// Sets ConfigWriteFailed for ExitSequence. Without changes nothing is written and a failed close
// is ignored; with changes, a missing handle counts as a failure.
void CloseConfig() {
  int handle = memory::configHandle;
  bool ok = true;
  if (ConfigChanged) {
    // The first failing step stops the chain, and a short write counts as failed.
    ok = handle >= 0 && pc::DosSeek(handle, 0, 0) == 0 &&
         pc::DosWrite(handle, &Config, sizeof Config) == int(sizeof Config) &&
         pc::DosCommit(handle) == 0;
  }
  bool closed = handle >= 0 && pc::DosClose(handle) == 0;
  // Data may still be lost at closing, so a failed close also spoils a changed record.
  if (ConfigChanged && !closed) ok = false;
  memory::configHandle = -1;
  ConfigWriteFailed = ok ? 0 : 1;
}

int KeepConfigRecoveryCopy(char* where) {
  char copy[80];
  memory::WithExtension(copy, ConfigPath, ".CFS");
  return memory::KeepCopy(copy, &Config, sizeof Config, where);
}

}  // namespace zq
