// The configuration record and the state that goes with it.
#include <cstring>

#include "memory/config.h"
#include "memory/config_internal.h"

namespace zq {

ConfigRecord Config;
char ProgramPath[80];
char ConfigPath[80];
uint16_t ConfigChanged = 0;
uint16_t MonoSwitch = 0;
uint16_t ConfigWriteFailed = 0;

namespace memory {
int configHandle = -1;
}  // namespace memory

void ResetConfig() {
  std::memset(&Config, 0, sizeof Config);
  std::memset(ProgramPath, 0, sizeof ProgramPath);
  std::memset(ConfigPath, 0, sizeof ConfigPath);
  ConfigChanged = 0;
  MonoSwitch = 0;
  ConfigWriteFailed = 0;
  // Power-on closes every DOS handle; the number is only forgotten here.
  memory::configHandle = -1;
}

}  // namespace zq
