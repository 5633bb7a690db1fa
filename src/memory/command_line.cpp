// The command line: the version option, the monochrome switch, the program's path.
#include <cstdio>
#include <cstring>

#include "memory/config.h"
#include "memory/config_internal.h"
#include "pc/dos.h"

namespace zq {

namespace {
// Compares whole texts, ignoring the case of A to Z only.
bool SameOption(const char* arg, const char* option) {
  for (;; ++arg, ++option) {
    char a = *arg, b = *option;
    if (a >= 'a' && a <= 'z') a = char(a - 'a' + 'A');
    if (a != b) return false;
    if (a == 0) return true;
  }
}
}  // namespace

bool AsksForVersion(int argc, char** argv) {
  return argc > 1 && argv[1] && SameOption(argv[1], "/VER");
}

namespace memory {

void ReadCommandLine(int argc, char** argv) {
  const char* arg = argc > 1 && argv[1] ? argv[1] : "";
  if (AsksForVersion(argc, argv)) {
    char line[16];
    int n = std::snprintf(line, sizeof line, "#M%06ld\n", kProgramVersion);
    pc::DosWriteStdout(line, size_t(n));
    pc::DosExit(0);
  }
  MonoSwitch = SameOption(arg, "/M") ? 1 : 0;
}

void SetProgramPaths(const char* argv0) {
  // A name too short to be a path with ".EXE" puts everything in the root directory.
  const char* path = argv0 && std::strlen(argv0) >= 5 ? argv0 : "\\ZQ5270.EXE";
  std::snprintf(ProgramPath, sizeof ProgramPath, "%s", path);
  size_t length = std::strlen(ProgramPath);
  std::snprintf(ConfigPath, sizeof ConfigPath, "%.*s.CFG", int(length - 4), ProgramPath);
}

}  // namespace memory
}  // namespace zq
