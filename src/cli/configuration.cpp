/*
 * Loads the shared configuration into zq::Config, opening the file for reading only. A missing or
 * empty file gives the defaults, and any other trouble is thrown as a Failure.
 */
#include "cli/configuration.h"

#include <cstdio>
#include <cstring>

#include "cli/messages.h"
#include "cli/subcommand.h"
#include "memory/config.h"
#include "pc/dos.h"

namespace cli {

namespace {
// The program's own configuration, whatever the companion is called: they share it.
constexpr char kConfigPath[] = "C:\\ZQ5270.CFG";
// Set as soon as the file opens, so it is true for an empty or improper file as well.
bool found = false;
}  // namespace

std::string ConfigurationShown() { return Printable(pc::DosHostPath(kConfigPath)); }
bool ConfigurationFound() { return found; }

void ReadConfiguration() {
  std::snprintf(zq::ConfigPath, sizeof zq::ConfigPath, "%s", kConfigPath);
  int handle = pc::DosOpen(kConfigPath, pc::DOS_READ);
  found = handle >= 0;
  if (handle == -pc::DOSERR_FILE_NOT_FOUND) {
    zq::SetConfigDefaults();  // as the program starts without one
    return;
  }
  std::string shown = ConfigurationShown();
  if (handle < 0) throw Failure{shown, pc::DosErrorText(handle)};
  int32_t length = pc::DosFileLength(handle);
  zq::ConfigRecord record;
  // The record is read into a local, and only when the length fits, so zq::Config keeps its old
  // content on failure.
  bool ok = length == 0 || (length == int32_t(sizeof record) &&
                            pc::DosRead(handle, &record, sizeof record) == int(sizeof record));
  // Closed before the check below can throw, so the handle is not left open.
  pc::DosClose(handle);
  if (!ok) throw Failure{shown, "improper configuration file (it must be 10 bytes)"};
  if (length == 0) {
    zq::SetConfigDefaults();
  } else {
    zq::Config = record;
  }
}

}  // namespace cli
