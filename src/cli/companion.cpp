#include "cli/companion.h"

#include "build_version.h"
#include "cli/args.h"
#include "cli/completion.h"
#include "cli/help.h"
#include "cli/messages.h"
#include "cli/save_reason.h"
#include "cli/subcommand.h"
#include "mainscreen/reset.h"
#include "memory/config.h"
#include "pc/dos.h"
#include "radio/link.h"
#include "radio/transfers.h"

namespace cli {

namespace {

int UsageMistake(const std::string& message, const Subcommand* c) {
  Note(std::string(kProgramName) + ": " + message);
  // c is null while no subcommand has been recognised; the hint then points to the general help.
  Note(std::string("Try '") + kProgramName + (c ? std::string(" ") + c->name : "") + " --help'.");
  return 2;
}

int Dispatch(const std::vector<std::string>& words) {
  if (words.empty()) return UsageMistake("no subcommand given", nullptr);
  const std::string& first = words[0];
  if (first == "--help" || first == "-h") {
    PrintHelp();
    return 0;
  }
  if (first == "--complete") return PrintCompletion({words.begin() + 1, words.end()});
  if (first == "--version") {
    WriteOut(std::string(kProgramName) + " " + zq::kBuildVersion + "\n");
    return 0;
  }
  const Subcommand* c = FindSubcommand(first);
  if (!c) {
    return UsageMistake(
        (first[0] == '-' ? "unknown option '" : "unknown subcommand '") + Printable(first) + "'",
        nullptr);
  }
  Invocation call{c, {words.begin() + 1, words.end()}};
  try {
    if (AsksForHelp(call.args)) {
      PrintSubcommandHelp(*c);
      return 0;
    }
    SaveReasons reasons(call);
    return c->run(call);
  } catch (const UsageError& e) {
    return UsageMistake(e.message, c);
  }
}

// A termination (a signal) in the middle of a subcommand: a link still open is given
// back to the radio and the port to the machine, and nothing half-done is saved.
int OnTerminate(int signal) {
  zq::AbortReceive();
  if (zq::LinkOpen) zq::AbortLink();
  // The shell's convention for death by signal: SIGTERM, 15, gives 143.
  return 128 + signal;
}

}  // namespace

int CompanionMain(int argc, char** argv) {
  // With argc 0 there is no program name to skip, and starting at argv + 1 would put the start of
  // the range behind its end.
  std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  try {
    return Dispatch(words);
  } catch (const Failure& f) {
    // A Failure without a reason sets the exit status silently.
    if (!f.why.empty()) Complain(f.what, f.why);
    return f.status;
  }
}

int RunCompanion(pc::Host& host, const pc::MachineConfig& machine,
                 const std::vector<std::string>& args) {
  pc::PowerOn(host, machine);
  zq::ResetSystem();
  std::vector<std::string> dosArgs = {"C:\\ZQ5270.EXE"};
  dosArgs.insert(dosArgs.end(), args.begin(), args.end());
  int status = pc::RunProgram(CompanionMain, dosArgs, OnTerminate);
  pc::DosHoldFile(nullptr, nullptr);  // the memory a subcommand held, given back
  // A requested termination overrides whatever the subcommand returned, even 0, so an interrupted
  // run does not report success: SIGINT, 2, gives 130.
  if (int sig = host.TerminationRequested()) status = 128 + sig;
  return status;
}

}  // namespace cli
