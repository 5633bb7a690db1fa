#include "cli/companion.h"

#include <algorithm>
#include <cctype>

#include "build_version.h"
#include "cli/args.h"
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

std::string Padded(std::string s, size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

std::string Usage(const Subcommand& c) {
  std::string operands = *c.synopsis ? std::string(" ") + c.synopsis : "";
  return std::string("Usage: ") + kProgramName + " " + c.name + operands + "\n";
}

void PrintHelp() {
  std::string text = std::string("Usage: ") + kProgramName + " SUBCOMMAND [ARGUMENTS]\n" +
                     "Works on the memories of zq5270 from the command line.\n\nSubcommands:\n";
  size_t width = 0;
  for (const Subcommand& c : Subcommands()) width = std::max(width, std::string(c.name).size());
  for (const Subcommand& c : Subcommands()) {
    text += "  " + Padded(c.name, width) + "  " + c.summary + "\n";
  }
  text += std::string(
      "\nFILE is a memory name (FIELD means FIELD.DAT in the data folder, $ZQ5270_DIR or\n"
      "the current folder) or a path to a memory file (anything with a '/' or ending in\n"
      ".dat); without it, the current memory of the program's configuration.\n\n"
      "Options:\n"
      "  --help     show this help, or a subcommand's with SUBCOMMAND --help\n"
      "  --version  show the version\n\n"
      "Exit status: 0 done, 1 the work failed, 2 wrong usage (diff, verify: 0 same,\n"
      "1 different, 2 trouble).\n");
  WriteOut(text);
}

void PrintHelp(const Subcommand& c) {
  std::string summary = c.summary;
  if (!summary.empty()) summary[0] = char(std::toupper(static_cast<unsigned char>(summary[0])));
  WriteOut(Usage(c) + summary + ".\n\n" + c.details);
}

int UsageMistake(const std::string& message, const Subcommand* c) {
  Note(std::string(kProgramName) + ": " + message);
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
      PrintHelp(*c);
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
  return 128 + signal;
}

}  // namespace

int CompanionMain(int argc, char** argv) {
  std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  try {
    return Dispatch(words);
  } catch (const Failure& f) {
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
  if (int sig = host.TerminationRequested()) status = 128 + sig;
  return status;
}

}  // namespace cli
