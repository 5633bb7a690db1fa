// zq5270: the program on the virtual PC, bound to this terminal.
#include <signal.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/terminal/terminal_host.h"
#include "mainscreen/main_loop.h"
#include "mainscreen/reset.h"
#include "pc/cp437.h"
#include "pc/machine.h"

namespace {

std::string EnvOr(const char* name, const char* dflt) {
  const char* v = std::getenv(name);
  return v && *v ? v : dflt;
}

// The program's DOS path: C:\ and the upper-cased base name of the command, cut to 8.
std::string DosProgramPath(const char* argv0) {
  std::string name = argv0 ? argv0 : "";
  size_t slash = name.find_last_of('/');
  if (slash != std::string::npos) name = name.substr(slash + 1);
  size_t dot = name.find('.');
  if (dot != std::string::npos) name = name.substr(0, dot);
  // The host's name is UTF-8; the program's own path is in its code page.
  std::string base;
  for (char c : pc::Utf8ToCp437(name)) {
    if (base.size() == 8) break;
    base += c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
  }
  if (base.empty()) base = "ZQ5270";
  return "C:\\" + base + ".EXE";
}

}  // namespace

int main(int argc, char** argv) {
  // A printer command that ends early must not end the program.
  signal(SIGPIPE, SIG_IGN);

  host::TerminalHost terminal;
  pc::MachineConfig config;
  config.dataDir = EnvOr("ZQ5270_DIR", ".");
  config.tempDir = EnvOr("TMPDIR", "/tmp");
  config.monochrome = std::getenv("NO_COLOR") != nullptr;
  pc::PowerOn(terminal, config);
  zq::ResetSystem();

  std::vector<std::string> args;
  args.push_back(DosProgramPath(argc > 0 ? argv[0] : nullptr));
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  return pc::RunProgram(zq::ProgramMain, args, zq::OnTerminate);
}
