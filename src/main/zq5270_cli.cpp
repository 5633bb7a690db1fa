// zq5270-cli: the companion, the same system on the same virtual PC, bound to the command
// line.
#include <signal.h>

#include <string>
#include <vector>

#include "cli/companion.h"
#include "host/cli/cli_host.h"
#include "host/files/machine_environment.h"
#include "host/safety/safety_net.h"
#include "host/signals/standard_streams.h"

int main(int argc, char** argv) {
  host::HoldStandardStreams();
  // A reader that goes away (a pager quit early), or a file size limit (ulimit -f), is a
  // failed write, not the end.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  host::CliHost cliHost;
  pc::MachineConfig config = host::MachineConfigFromEnvironment();
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  host::SafetyNet safety(
      {config.dataDir, "zq5270-cli", config.tempDir, pc::LocalNow, [](const std::string& message) {
         std::string line = "zq5270-cli: " + message + "\n";
         pc::host().Output(2, line.data(), line.size());
       }});
  safety.Bind();
  // The folder of recovery copies (drive T:) for a subcommand; --help and --version
  // touch no file.
  if (!args.empty() && !args[0].starts_with("-")) (void)host::MakeStateFolder(config.tempDir);
  return cli::RunCompanion(cliHost, config, args);
}
