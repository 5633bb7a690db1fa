// import IN.csv [FILE] [--at N] [--replace] [--skip-bad] [--dry-run]: channels from CSV
// into a memory, every row checked before anything is written.
#include <cstring>

#include "cli/args.h"
#include "cli/differences.h"
#include "cli/host_files.h"
#include "cli/json.h"
#include "cli/memory_file.h"
#include "cli/memory_operand.h"
#include "cli/messages.h"
#include "cli/subcommand.h"
#include "csv/channel_rows.h"

namespace cli {

namespace {
int ReadAt(const std::optional<std::string>& text) {
  if (!text) return 0;
  int at = 0;
  bool digits = !text->empty() && text->size() <= 3;
  for (char c : *text) digits = digits && c >= '0' && c <= '9';
  if (digits) at = std::stoi(*text);
  if (!digits || at < 1 || at > 100) {
    throw UsageError{"--at wants a channel from 1 to 100, not '" + Printable(*text) + "'"};
  }
  return at;
}

std::string Count(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string Channels(int n) { return Count(n, "channel", "channels"); }

// FILE:LINE: message, as editors read them to jump to the line.
void ListProblems(const std::string& file, const csv::ProblemList& problems) {
  for (const csv::Problem& p : problems.InLineOrder()) {
    std::string where = p.line ? file + ":" + std::to_string(p.line) + ": " : file + ": ";
    std::string run = p.rows > 1 ? " (" + std::to_string(p.rows) + " rows, to line " +
                                       std::to_string(p.lastLine) + ")"
                                 : "";
    Note(where + (p.severity == csv::Severity::Warning ? "warning: " : "") + p.reason + run);
  }
  if (int n = problems.Unlisted(csv::Severity::Refusal)) {
    Note(file + ": and " + Count(n, "more refused row", "more refused rows"));
  }
  if (int n = problems.Unlisted(csv::Severity::Warning)) {
    Note(file + ": and " + Count(n, "more warning", "more warnings"));
  }
}
}  // namespace

int ImportCommand(Invocation& call) {
  ArgList args(call);
  int at = ReadAt(args.Value(nullptr, "--at"));
  bool skipBad = args.Flag("--skip-bad");
  bool dryRun = args.Flag("--dry-run");
  bool replace = args.Flag("--replace");
  bool json = args.Flag("--json");
  if (json && !dryRun) throw UsageError{"--json goes with --dry-run"};
  std::vector<std::string> operands = args.Operands(1, 2);
  const std::string& in = operands[0];
  std::string inShown = in == "-" ? "standard input" : Printable(in);

  MemoryFile file = ResolveForWriting(operands.size() > 1 ? operands[1] : "");
  bool fresh = false;
  auto load = [&] {
    fresh = !MemoryExists(file);
    if (fresh) {
      zq::ResetImage();  // a new memory starts empty, as in the program
    } else {
      LoadMemory(file);
    }
  };
  load();  // a file that is no memory is refused before its input is read

  csv::ReadResult read = csv::ReadChannels(ReadHostFile(in), at);
  if (!read.fileError.empty()) {
    std::string where = read.fileErrorLine ? ":" + std::to_string(read.fileErrorLine) : "";
    throw Failure{inShown + where, read.fileError};
  }
  // The input may have come slowly: the memory is read again, changed and written under
  // its lock, so no writer in the meantime is saved over.
  if (!dryRun) {
    HoldMemory(file);
    load();
  }
  Snapshot before = TakeSnapshot(), after = before;
  csv::Placed placed = csv::PlaceChannels(after.records, read, replace);
  for (csv::Problem& p : placed.notes) read.problems.AddNote(p.line, p.severity, p.reason);
  ListProblems(inShown, read.problems);

  if (read.refusedCount == read.rowCount && read.rowCount > 0) {
    // --skip-bad or not, there is nothing good to write.
    Complain(inShown, (read.rowCount == 1 ? std::string("the one row")
                                          : "all " + Count(read.rowCount, "row", "rows")) +
                          " refused; nothing written");
    return 1;
  }
  if (read.refusedCount && !skipBad) {
    Complain(inShown, std::to_string(read.refusedCount) + " of " + std::to_string(read.rowCount) +
                          " rows refused; nothing written (--skip-bad writes the good rows)");
    return 1;
  }
  std::string cleared = placed.cleared ? ", " + Channels(placed.cleared) + " cleared" : "";
  if (dryRun) {
    std::vector<Change> changes = Differences(before, after);
    if (json) {
      std::vector<std::string> items;
      for (const Change& c : changes) items.push_back(ChangeJson(c));
      WriteOut(JsonDocument({{"memory", JsonString(file.shown)},
                             {"csv", JsonString(inShown)},
                             {"new", JsonBool(fresh)},
                             {"channels", std::to_string(placed.channels)},
                             {"cleared", std::to_string(placed.cleared)},
                             {"changes", JsonArray(items)}}));
      return 0;
    }
    WriteOut(DifferencesText(changes));
    Note(std::string(kProgramName) + ": " + inShown + ": " + Channels(placed.channels) +
         " would go into " + file.shown + (fresh ? " (a new memory)" : "") +
         (placed.cleared ? ", " + Channels(placed.cleared) + " would be cleared" : "") +
         "; nothing written");
    return 0;
  }
  if (placed.channels == 0 && placed.cleared == 0) {
    Note(std::string(kProgramName) + ": " + inShown + ": no channels; nothing written");
    return 0;
  }
  std::memcpy(zq::MemoryImage, after.records, sizeof after.records);
  SaveMemory(file);
  Note(std::string(kProgramName) + ": " + file.shown + ": " + Channels(placed.channels) +
       " imported" + (fresh ? " into a new memory" : "") + cleared);
  return 0;
}

}  // namespace cli
