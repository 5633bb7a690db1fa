// zq5270: the program on the virtual PC, bound to this terminal.
#include <signal.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/files/memory_history.h"
#include "host/terminal/terminal_host.h"
#include "mainscreen/main_loop.h"
#include "mainscreen/reset.h"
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
  std::string base;
  for (char c : name) {
    if (base.size() == 8) break;
    base += char(std::toupper(static_cast<unsigned char>(c)));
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
  host::MemoryHistory history(config.dataDir, pc::LocalNow, [](const std::string& message) {
    std::string line = "zq5270: " + message + "\n";
    pc::host().Output(2, line.data(), line.size());  // held while the screen is ours
  });
  pc::BindContentKeeper(&history);
  zq::ResetSystem();

  std::vector<std::string> args;
  args.push_back(DosProgramPath(argc > 0 ? argv[0] : nullptr));
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  int status = pc::RunProgram(zq::ProgramMain, args, zq::OnTerminate);
  if (int sig = terminal.TerminationRequested()) status = 128 + sig;
  pc::BindContentKeeper(nullptr);
  return status;
}
