// zq5270: the program on the virtual PC, bound to this terminal.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "build_version.h"
#include "host/files/data_dir.h"
#include "host/files/machine_environment.h"
#include "host/safety/program_saves.h"
#include "host/safety/safety_net.h"
#include "host/signals/standard_streams.h"
#include "host/terminal/terminal_host.h"
#include "mainscreen/main_loop.h"
#include "mainscreen/reset.h"
#include "memory/config.h"
#include "pc/cp437.h"
#include "pc/dos.h"
#include "pc/machine.h"

namespace {

// The upper-cased base name of the command, cut to 8: the program's DOS name.
std::string DosBaseName(const char* argv0) {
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
  return base.empty() ? "ZQ5270" : base;
}

// Where the data lives, as the usage shows it; control characters become '?'.
std::string DataDirText() {
  std::string dir = host::EnvOr("ZQ5270_DIR", "");
  if (dir.empty()) {
    char cwd[4096];
    dir =
        getcwd(cwd, sizeof cwd) ? std::string(cwd) + " (the current folder)" : "the current folder";
  }
  for (char& c : dir) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return dir;
}

int Usage(const char* argv0) {
  std::string base = DosBaseName(argv0);
  std::printf(
      "usage: zq5270 [/M | /VER]\n"
      "       zq5270 --help | --version\n"
      "Edits the memory of a ZQ5270 scanning receiver, full screen in this terminal\n"
      "(80 x 25 or larger). Only the first argument is looked at.\n"
      "  /M         swap the colour and the monochrome look\n"
      "  /VER       print the version line (#M%06ld) and end\n"
      "  --help     print this text\n"
      "  --version  print the version of this build\n"
      "Environment:\n"
      "  ZQ5270_DIR      the data folder, created when missing (default: the current one)\n"
      "  ZQ5270_COM1     the serial device behind COM1 (default /dev/ttyS0)\n"
      "  ZQ5270_COM2     the serial device behind COM2 (default /dev/ttyS1)\n"
      "  ZQ5270_PRINTER  a file or device (appended to), or |command (default |lp when\n"
      "                  lp is on the PATH, else no printer)\n"
      "  NO_COLOR        when set and not empty, a monochrome display\n"
      "  XDG_STATE_HOME  its zq5270 folder (default ~/.local/state/zq5270) holds the\n"
      "                  recovery copies that cannot be kept beside their file\n"
      "  ZQ5270_TRACE    a file every link appends a trace of its bytes to\n"
      "Data: %s.CFG and the .DAT memory files in %s\n",
      zq::kProgramVersion, pc::DosTextToUtf8(base).c_str(), DataDirText().c_str());
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

int Version() {
  std::printf("zq5270 %s\n", zq::kBuildVersion);
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  host::HoldStandardStreams();
  // Options of this Linux build, looked for where the program's own argument would be.
  if (argc > 1 && std::strcmp(argv[1], "--help") == 0) return Usage(argv[0]);
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) return Version();

  // A printer command that ends early must not end the program, nor a file size limit
  // (ulimit -f) reached by a save: either is a failed write, reported as one.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);

  host::TerminalHost terminal;
  pc::MachineConfig config = host::MachineConfigFromEnvironment();
  // The version line needs neither a terminal nor a file; anything else needs both, and
  // is refused before a file is touched.
  if (!zq::AsksForVersion(argc, argv)) {
    if (!terminal.HasTerminal()) {
      std::fputs("zq5270 needs a terminal\n", stderr);
      return 1;
    }
    std::string error = host::MakeDataDir(config.dataDir);
    if (!error.empty()) {
      std::fprintf(stderr, "zq5270: %s\n", error.c_str());
      return 1;
    }
    // Without it a failed save has nowhere to keep its copy, which is then said.
    (void)host::MakeStateFolder(config.tempDir);
  }
  pc::PowerOn(terminal, config);
  // The memory on the screen is held for as long as it is there; others see the command
  // the program was started as.
  host::SafetyNet safety({config.dataDir, program_invocation_short_name, config.tempDir,
                          pc::LocalNow,
                          [](const std::string& message) {
                            std::string line = "zq5270: " + message + "\n";
                            pc::host().Output(2, line.data(), line.size());  // held while the
                                                                             // screen is ours
                          },
                          true});
  safety.Bind();
  // Each version kept is noted with the command that replaced it, told from the keys.
  host::ProgramSaves saves(program_invocation_short_name, safety.history());
  zq::ResetSystem();

  std::vector<std::string> args;
  args.push_back("C:\\" + DosBaseName(argc > 0 ? argv[0] : nullptr) + ".EXE");
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  return pc::RunProgram(zq::ProgramMain, args, zq::OnTerminate);
}
