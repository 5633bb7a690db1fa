#include "host/files/machine_environment.h"

#include <cstdlib>

#include "host/files/data_dir.h"
#include "host/safety/safety_net.h"

namespace host {

std::string EnvOr(const char* name, const char* dflt) {
  const char* v = std::getenv(name);
  return v && *v ? v : dflt;
}

pc::MachineConfig MachineConfigFromEnvironment() {
  pc::MachineConfig config;
  config.dataDir = DataDirPath(EnvOr("ZQ5270_DIR", "."));
  // Recovery copies are the user's data: never in a folder every user may write.
  config.tempDir = StateFolder();
  // The convention: present and not an empty string.
  const char* noColour = std::getenv("NO_COLOR");
  config.monochrome = noColour && *noColour;
  return config;
}

}  // namespace host
