// import IN.csv [FILE] [--at N] [--replace] [--skip-bad] [--dry-run]: channels from CSV
// into a memory, every row checked before anything is written.
#include <cstring>

#include "cli/args.h"
#include "cli/differences.h"
#include "cli/host_files.h"
#include "cli/json.h"
#include "cli/memory_file.h"
#include "cli/memory_operand.h"
#include "cli/memory_text.h"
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

// "the one row", "both rows", "all 5 rows"
std::string AllRows(int n) {
  return n == 1 ? "the one row" : n == 2 ? "both rows" : "all " + std::to_string(n) + " rows";
}

std::string ProblemsJson(const csv::ProblemList& problems) {
  std::vector<std::string> items;
  for (const csv::Problem& p : problems.InLineOrder()) {
    items.push_back(JsonObject(
        {{"line", p.line ? std::to_string(p.line) : "null"},
         {"severity", JsonString(p.severity == csv::Severity::Warning ? "warning" : "refused")},
         {"reason", JsonString(p.reason)},
         {"rows", std::to_string(p.rows)}}));
  }
  return JsonArray(items);
}
}  // namespace

int ImportCommand(Invocation& call) {
  ArgList args(call);
  int at = ReadAt(args.Value(nullptr, "--at"));
  bool skipBad = args.Flag("--skip-bad");
  bool dryRun = args.Flag("--dry-run");
  bool replace = args.Flag("--replace");
  bool json = args.Flag("--json");
  bool listAll = args.Flag("--list-all");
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

  csv::ReadResult read =
      csv::ReadChannels(ReadHostFile(in), at, listAll ? 0 : csv::ProblemList::kListed);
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

  int good = read.rowCount - read.refusedCount;
  bool refused = read.refusedCount && (!skipBad || good == 0);
  // A dry run is refused where the import itself would be.
  if (dryRun && placed.changed.Any()) HoldMemory(file);
  if (dryRun && json) {
    std::vector<std::string> items;
    for (const Change& c : Differences(before, after)) items.push_back(ChangeJson(c));
    WriteOut(JsonDocument(
        {{"memory", JsonString(file.shown)},
         {"csv", JsonString(inShown)},
         {"new", JsonBool(fresh)},
         {"channels", std::to_string(placed.channels)},
         {"cleared", std::to_string(placed.cleared)},
         {"changes", JsonArray(items)},
         {"rows", std::to_string(read.rowCount)},
         {"refused", std::to_string(read.refusedCount)},
         {"written", JsonBool(!refused && placed.refusal.empty() && good && placed.changed.Any())},
         {"problems", ProblemsJson(read.problems)}}));
  }
  if (read.rowCount == 0) {
    Complain(inShown, "no channels; nothing written");
    return 1;
  }
  if (refused && good == 0) {
    // --skip-bad or not, there is nothing good to write.
    Complain(inShown, AllRows(read.rowCount) + " refused; nothing written");
    return 1;
  }
  if (refused) {
    Complain(inShown, std::to_string(read.refusedCount) + " of " + std::to_string(read.rowCount) +
                          " rows refused; nothing written (--skip-bad writes the good rows)");
    return 1;
  }
  if (!placed.refusal.empty()) {
    Complain(inShown, placed.refusal + "; nothing written");
    return 1;
  }
  std::string skipped = read.refusedCount ? ", " + Count(read.refusedCount, "refused row skipped",
                                                         "refused rows skipped")
                                          : "";
  std::string cleared = placed.cleared ? ", " + Channels(placed.cleared) + " cleared" : "";
  if (placed.priorityEmptied >= 0 && !json) {
    Note(std::string(kProgramName) + ": the priority channel, " +
         ChannelName(placed.priorityEmptied) + (dryRun ? ", would be empty" : ", is empty now") +
         " ('zq5270-cli set FILE N --priority' names another)");
  }
  if (dryRun) {
    if (json) return 0;
    if (!placed.changed.Any()) {
      Note(std::string(kProgramName) + ": " + inShown + ": " + Channels(placed.channels) + " read" +
           skipped + ": nothing would change in " + file.shown);
      return 0;
    }
    WriteOut(DifferencesText(Differences(before, after)));
    Note(std::string(kProgramName) + ": " + inShown + ": " + Channels(placed.channels) +
         " would go into " + file.shown + (fresh ? " (a new memory)" : "") +
         (placed.cleared ? ", " + Channels(placed.cleared) + " would be cleared" : "") + skipped +
         "; nothing written");
    return 0;
  }
  if (!placed.changed.Any()) {
    // As the edits: no version kept, nothing marked for the radio.
    Note(std::string(kProgramName) + ": " + file.shown + ": " + Channels(placed.channels) +
         " read" + skipped + ": nothing to change; left as it was");
    return 0;
  }
  std::memcpy(zq::MemoryImage, after.records, sizeof after.records);
  // The version this replaces is kept by the save, as every edit's is.
  SaveMemory(file);
  std::string changedText = placed.changed.channels == placed.channels + placed.cleared
                                ? ""
                                : " (" + std::to_string(placed.changed.channels) + " changed)";
  Note(std::string(kProgramName) + ": " + file.shown + ": " + Channels(placed.channels) +
       " imported" + (fresh ? " into a new memory" : "") + changedText + cleared + skipped);
  return 0;
}

}  // namespace cli
