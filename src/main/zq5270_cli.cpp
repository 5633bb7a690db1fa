// zq5270-cli: the companion, the same system on the same virtual PC, bound to the command
// line.
#include <signal.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cli/companion.h"
#include "host/cli/cli_host.h"
#include "host/files/memory_history.h"

namespace {
std::string EnvOr(const char* name, const char* dflt) {
  const char* v = std::getenv(name);
  return v && *v ? v : dflt;
}
}  // namespace

int main(int argc, char** argv) {
  // A reader that goes away (a pager quit early), or a file size limit (ulimit -f), is a
  // failed write, not the end.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  host::CliHost cliHost;
  pc::MachineConfig config;
  config.dataDir = EnvOr("ZQ5270_DIR", ".");
  config.tempDir = EnvOr("TMPDIR", "/tmp");
  config.monochrome = std::getenv("NO_COLOR") != nullptr;
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  host::MemoryHistory history(config.dataDir, pc::LocalNow, [](const std::string& message) {
    std::string line = "zq5270-cli: " + message + "\n";
    pc::host().Output(2, line.data(), line.size());
  });
  pc::BindContentKeeper(&history);
  int status = cli::RunCompanion(cliHost, config, args);
  pc::BindContentKeeper(nullptr);
  return status;
}
