// The configuration record, the ".CFG" file beside the program, and the command line.
#pragma once
#include <cstdint>

namespace zq {

struct ConfigRecord {
  uint8_t BaudCode;
  uint8_t PortFlags;
  char FileName[8];  // zero bytes after a short name; no terminator after 8
};
static_assert(sizeof(ConfigRecord) == 10);

enum : uint8_t {
  PORT_MASK = 0x0F,
  CFG_UNLOCK_KEYBOARD = 0x10,
  CFG_LF_INSERT = 0x20,
};

extern ConfigRecord Config;
extern char ProgramPath[80];
extern char ConfigPath[80];
extern uint16_t ConfigChanged;
extern uint16_t MonoSwitch;

// The number the version line (/VER) shows: the system's own, not the version of the
// build, which --version prints.
constexpr long kProgramVersion = 101001;
// Whether the command line only asks for the version line (first argument "/VER"), so
// the program ends before it opens a file or needs a terminal.
bool AsksForVersion(int argc, char** argv);

// Returns 1 when start-up goes on; otherwise the program has been ended (it does not
// return in that case: DosExit).
int OpenConfig(int argc, char** argv);
void CloseConfig();
// The record a new configuration file starts with: 1200 baud, COM1, keyboard unlock,
// memory DEFAULT.
void SetConfigDefaults();
// 1 when the last CloseConfig wrote nothing it should have.
extern uint16_t ConfigWriteFailed;

// After a failed CloseConfig: keeps the record in a recovery file beside the ".CFG"
// (same base name, extension ".CFS"), else under that name on the temporary drive T:.
// Writes the host path of the copy into where (room for 256, control characters shown
// as '?') and returns 1, or 0 when no copy could be made.
int KeepConfigRecoveryCopy(char* where);

}  // namespace zq

namespace zq {
void ResetConfig();
}  // namespace zq
