// Start-up: the command line, then the ".CFG" file, opened for the whole run.
#include <cstdio>
#include <cstring>
#include <string>

#include "console/screen.h"
#include "memory/config.h"
#include "memory/config_internal.h"
#include "memory/memory_image.h"
#include "memory/memory_internal.h"
#include "pc/dos.h"

namespace zq {

namespace {
constexpr int32_t kConfigSize = sizeof(ConfigRecord);

// Says which file could not be had and why, rather than ending without a word.
[[noreturn]] void CannotOpen(int error) {
  char dosPath[256], hostPath[256], message[640];
  memory::CopyPrintable(dosPath, sizeof dosPath, pc::DosTextToUtf8(ConfigPath).c_str());
  std::string host = pc::DosHostPath(ConfigPath);
  memory::CopyPrintable(hostPath, sizeof hostPath, host.empty() ? "no host path" : host.c_str());
  int n = std::snprintf(message, sizeof message,
                        "Cannot open or create the configuration file %s (%s): %s\n", dosPath,
                        hostPath, pc::DosErrorText(error));
  if (n > int(sizeof message) - 1) n = int(sizeof message) - 1;
  pc::DosWriteStderr(message, size_t(n));
  pc::DosExit(1);
}

[[noreturn]] void Improper(int handle) {
  // At the cursor the operating system left, in the initial attribute; no line break.
  ScreenPrintf("Improper configuration file:  %s", ConfigPath);
  pc::DosClose(handle);
  memory::configHandle = -1;
  pc::DosExit(1);
}

void SetDefaultName() {
  std::memset(Config.FileName, 0, sizeof Config.FileName);
  std::memcpy(Config.FileName, "DEFAULT", 7);
}
}  // namespace

void SetConfigDefaults() {
  std::memset(&Config, 0, sizeof Config);
  Config.BaudCode = 4;                     // 1200 baud
  Config.PortFlags = CFG_UNLOCK_KEYBOARD;  // COM1
  SetDefaultName();
}

int OpenConfig(int argc, char** argv) {
  memory::ReadCommandLine(argc, argv);
  memory::SetProgramPaths(argc > 0 ? argv[0] : nullptr);

  int handle = pc::DosOpen(ConfigPath, pc::DOS_READ_WRITE);
  if (handle == -pc::DOSERR_FILE_NOT_FOUND) handle = pc::DosCreate(ConfigPath, 0);
  if (handle < 0) CannotOpen(handle);
  memory::configHandle = handle;

  int32_t length = pc::DosFileLength(handle);
  if (length == 0) {
    SetConfigDefaults();
    ConfigChanged = 1;  // a new file is filled at exit even if nothing changes
  } else if (length == kConfigSize) {
    ConfigRecord record;
    if (pc::DosRead(handle, &record, kConfigSize) != kConfigSize) Improper(handle);
    Config = record;
    // A name no file can have would fail every save; what is edited goes to the
    // default file instead, and the repaired name is written back.
    if (!IsSavableName(Config.FileName)) {
      SetDefaultName();
      ConfigChanged = 1;
    }
  } else {
    Improper(handle);
  }
  return 1;
}

}  // namespace zq
