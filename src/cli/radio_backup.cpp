#include "cli/radio_backup.h"

#include <cstring>

#include "cli/memory_version.h"
#include "cli/messages.h"
#include "cli/save_reason.h"
#include "cli/subcommand.h"
#include "host/trace/traced_serial.h"
#include "pc/content_keeper.h"
#include "pc/idle.h"
#include "radio/link.h"
#include "radio/transfers.h"

namespace cli {

std::string BackupLabel(const std::string& command, const Port& port) {
  return "radio's content before " + command + " on " + port.shown;
}

namespace {
constexpr char kNothingWritten[] = "  nothing was written to the radio";

bool Refuse(const std::string& what, const std::string& why) {
  Complain(what, why);
  Note(kNothingWritten);
  return false;
}
}  // namespace

bool BackUpRadio(TransferHost& progress, const MemoryFile& file, const Port& port,
                 const std::string& command) {
  // Where it would go is known before the radio is asked.
  if (file.byPath && !pc::InDataFolder(file.hostPath)) {
    return Refuse(file.shown,
                  "--backup keeps the radio's content in the memory's history, and a file "
                  "outside the data folder has none");
  }
  Snapshot mine = TakeSnapshot();
  uint8_t before = zq::ImageChanged;
  progress.Stage("Backing up", BarKind::Emptying, zq::RECORD_COUNT);
  int ok = 0;
  try {
    ok = zq::ReceiveMemory();
  } catch (const pc::TerminationRequest&) {
    progress.Done();
    zq::AbortReceive();
    if (zq::LinkOpen) zq::AbortLink();
    Complain(port.shown, "interrupted; the port is given back");
    Note(kNothingWritten);
    throw;
  }
  if (ok) progress.Complete();
  progress.Done();
  host::TraceOutcome(std::string("backup read ") + (ok ? "done, 111 records" : "failed"));
  std::string radio(reinterpret_cast<const char*>(zq::ImageBytes()), size_t(zq::IMAGE_SIZE));
  std::memcpy(zq::MemoryImage, mine.records, sizeof mine.records);
  zq::ImageChanged = before;
  if (!ok) {
    FailLink(port);
    Note("  the radio's content could not be read for --backup; nothing was written to the radio");
    return false;
  }
  std::string name = HistoryName(file);
  std::string label = BackupLabel(command, port);
  bool kept = false;
  try {
    ReplacedBy(label);  // the version says whose content it is
    kept = History().Keep(name, radio);
    ReplacedBy("");
  } catch (const Failure& f) {
    ReplacedBy("");
    return Refuse(f.what, f.why);
  }
  if (!kept) {
    return Refuse(file.shown, "the " + label + " could not be kept in its history");
  }
  std::vector<host::HistoryVersion> versions = History().Versions(name);
  std::string id = versions.empty() ? "?" : versions.back().id;
  Note(std::string(kProgramName) + ": kept the " + label + " as " + Printable(name) + "@" + id +
       " ('zq5270-cli restore " + Printable(name) + " " + id + "' brings it back)");
  return true;
}

}  // namespace cli
