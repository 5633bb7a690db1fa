// import IN.csv [FILE] [--at N] [--skip-bad] [--dry-run]: channels from CSV into a memory,
// every row checked before anything is written.
#include "cli/args.h"
#include "cli/host_files.h"
#include "cli/memory_file.h"
#include "cli/messages.h"
#include "cli/subcommand.h"
#include "csv/channel_rows.h"

namespace cli {

namespace {
// Gives 0 when --at is absent, a value no accepted text can yield. Leading zeros pass, so "007" is
// channel 7, while "0", "101", "+5" and an empty text are usage errors.
int ReadAt(const std::optional<std::string>& text) {
  if (!text) return 0;
  int at = 0;
  // The limit of three characters also keeps std::stoi within range: "99999999999" is refused here
  // and never reaches it.
  bool digits = !text->empty() && text->size() <= 3;
  for (char c : *text) digits = digits && c >= '0' && c <= '9';
  if (digits) at = std::stoi(*text);
  if (!digits || at < 1 || at > 100) {
    throw UsageError{"--at wants a channel from 1 to 100, not '" + Printable(*text) + "'"};
  }
  return at;
}

std::string Channels(size_t n) { return std::to_string(n) + (n == 1 ? " channel" : " channels"); }
}  // namespace

int ImportCommand(Invocation& call) {
  ArgList args(call);
  int at = ReadAt(args.Value(nullptr, "--at"));
  bool skipBad = args.Flag("--skip-bad");
  bool dryRun = args.Flag("--dry-run");
  std::vector<std::string> operands = args.Operands(1, 2);
  const std::string& in = operands[0];
  std::string inShown = in == "-" ? "standard input" : Printable(in);

  MemoryFile file = ResolveMemory(operands.size() > 1 ? operands[1] : "");
  bool fresh = !MemoryExists(file);
  if (fresh) {
    zq::ResetImage();  // a new memory starts empty, as in the program
  } else {
    LoadMemory(file);
  }

  csv::ReadResult read = csv::ReadChannels(ReadHostFile(in), at);
  if (!read.fileError.empty()) throw Failure{inShown, read.fileError};
  for (const csv::Problem& p : read.warnings) {
    Note("LINE " + std::to_string(p.line) + ": warning: " + p.reason);
  }
  for (const csv::Problem& p : read.refused) {
    Note("LINE " + std::to_string(p.line) + ": " + p.reason);
  }
  if (!read.refused.empty() && !skipBad) {
    Complain(inShown, std::to_string(read.refused.size()) + " of " +
                          std::to_string(read.refused.size() + read.rows.size()) +
                          " rows refused; nothing written (--skip-bad writes the good rows)");
    return 1;
  }
  if (dryRun) {
    Note(std::string(kProgramName) + ": " + inShown + ": " + Channels(read.rows.size()) +
         " would go into " + file.shown + (fresh ? " (a new memory)" : "") + "; nothing written");
    return 0;
  }
  if (read.rows.empty()) {
    Note(std::string(kProgramName) + ": " + inShown + ": no channels; nothing written");
    return 0;
  }
  csv::PlaceChannels(zq::MemoryImage, read.rows);
  SaveMemory(file);
  Note(std::string(kProgramName) + ": " + file.shown + ": " + Channels(read.rows.size()) +
       " imported" + (fresh ? " into a new memory" : ""));
  return 0;
}

}  // namespace cli
