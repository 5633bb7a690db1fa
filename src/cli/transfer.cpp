#include "cli/transfer.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "cli/args.h"
#include "cli/configuration.h"
#include "cli/dry_run.h"
#include "cli/fleet.h"
#include "cli/memory_file.h"
#include "cli/memory_operand.h"
#include "cli/messages.h"
#include "cli/radio_backup.h"
#include "cli/transfer_progress.h"
#include "host/serial/com_port.h"
#include "host/serial/port_access.h"
#include "host/trace/traced_serial.h"
#include "memory/config.h"
#include "memory/memory_image.h"
#include "pc/idle.h"
#include "pc/memory.h"
#include "radio/agreed_read.h"
#include "radio/link.h"
#include "radio/read_back.h"
#include "radio/transfers.h"

namespace cli {

std::string LinkOutcome;

// The image is saved after a send whatever its outcome, as the program does at exit:
// its stamp and marks say what the radio now holds. False (and said) when it could not.
bool SaveQuietly(const MemoryFile& file) {
  // A failed save is reported here and returned as false, so that the caller can still report on
  // the transfer itself.
  try {
    SaveMemory(file);
    return true;
  } catch (const Failure& f) {
    Complain(f.what, f.why);
    return false;
  }
}

Port ChoosePort(const std::optional<std::string>& option) {
  Port p;
  int index = zq::Config.PortFlags & zq::PORT_MASK;
  if (option) {
    std::string upper = *option;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (upper == "COM1" || upper == "COM2") {
      index = upper == "COM1" ? 0 : 1;
    } else if (option->find('/') != std::string::npos) {
      index = 0;
      p.device = *option;
    } else {
      throw UsageError{"'" + Printable(*option) + "' is no port (COM1, COM2 or a device path)"};
    }
  }
  zq::Config.PortFlags = uint16_t((zq::Config.PortFlags & ~zq::PORT_MASK) | index);
  p.name = index == 0 ? "COM1" : "COM2";
  p.index = index;
  p.path = !p.device.empty() ? p.device : host::ComPortPath(index);
  // A device given by its path is that device, not the configuration's port.
  p.shown = p.device.empty() ? p.name + " (" + Printable(p.path) + ")" : Printable(p.path);
  return p;
}

// Returns the speed as text for the messages and, when an option is given, stores its code in the
// configuration. The option is compared as text with each of the nine speeds, so "1200" matches
// but "01200" does not.
std::string ChooseSpeed(const std::optional<std::string>& option) {
  if (option) {
    for (uint8_t code = 0; code <= 8; ++code) {
      if (*option == std::to_string(zq::BaudOfCode(code))) {
        zq::Config.BaudCode = code;
        return *option + " baud (--baud)";
      }
    }
    throw UsageError{"'" + Printable(*option) +
                     "' is no speed of the link (110, 150, 300, 600, 1200, 2400, 4800, 9600 "
                     "or 19200)"};
  }
  int32_t baud = zq::BaudOfCode(zq::Config.BaudCode);
  if (!ConfigurationFound()) {
    return std::to_string(baud) + " baud (the default: there is no " + ConfigurationShown() + ")";
  }
  // A configuration file can hold a code that stands for no speed. This stops the run before a
  // link is tried, and --baud gets round it because the option returns earlier.
  if (baud == 0) {
    throw Failure{ConfigurationShown(), "its speed code " + std::to_string(zq::Config.BaudCode) +
                                            " gives no speed; give one with --baud"};
  }
  return std::to_string(baud) + " baud (from " + ConfigurationShown() + ")";
}

namespace {

// What the transfer left on the message row (row 23 from column 12), trimmed.
std::string MessageRow() {
  std::string text;
  for (int column = 12; column <= 80; ++column) {
    // A cell takes two bytes, the character first, and columns count from 1. Column 12 of row 23
    // is therefore byte (22 * 80 + 11) * 2 = 3542.
    uint8_t c = pc::VideoCells()[(22 * 80 + column - 1) * 2];
    text += c >= 0x20 && c < 0x7F ? char(c) : ' ';
  }
  size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? "" : text.substr(0, end + 1);
}

// What a user can do about each of the program's messages.
std::string NextStep(const std::string& message, const Port& port) {
  if (message.find("initialize serial port") != std::string::npos) {
    return "the port is not there: check the adapter and --port or $ZQ5270_COM1/2; "
           "'zq5270-cli ports' lists the ports";
  }
  if (message.find("Unsuccessful") != std::string::npos) {
    return "no answer from the radio: check that it is on, the cable and the port "
           "('zq5270-cli ports' lists them); the link ran at " +
           port.speed;
  }
  if (message.find("Improper") != std::string::npos) {
    return "the radio answered, but not as a ZQ5270 does: check that it is one and "
           "that it talks at " +
           port.speed + "; --baud tries another speed";
  }
  // A short answer is the link failing too; its length tells a wrong speed from a cut.
  if (zq::AnswerLength > 0 && zq::AnswerLength < 18) {
    return "the radio's answer stopped after " + std::to_string(zq::AnswerLength) +
           " of its 18 bytes: check the cable, and that the radio talks at " + port.speed +
           " (--baud tries another speed)";
  }
  return "the link broke off: check the cable and the port ('zq5270-cli ports'), then "
         "try again";
}

// Why the port could not be taken, as the host found it, and what to do about it.
bool FailPort(const Port& port) {
  pc::SerialDevice* device = pc::host().Serial(port.index);
  std::string why = device ? device->Problem() : "";
  if (why.empty() || why == "not there") return false;
  bool state = why.rfind("in use", 0) == 0 || why == "no serial device";
  LinkOutcome =
      std::string("failed: ") + (why.rfind("in use", 0) == 0 ? "busy: " : "") + Printable(why);
  Note(std::string(kProgramName) + ": " + port.shown + (state ? " is " : ": ") + Printable(why));
  if (why.rfind("in use", 0) == 0) {
    Note("  one link at a time on a port: try again once that transfer has ended");
  } else if (why.rfind("permission denied", 0) == 0) {
    Note("  " + host::PermissionAdvice(port.path) + " ('zq5270-cli ports' lists the ports)");
  } else if (why == "no serial device") {
    Note(
        "  a port must name a serial device or a pty: check --port or $ZQ5270_COM1/2; "
        "'zq5270-cli ports' lists the ports");
  }
  return true;
}
}  // namespace

void TraceTransfer(const std::string& what, bool ok, const std::string& detail) {
  std::string message = MessageRow();
  if (message.empty()) message = "Radio link failed!";
  host::TraceOutcome(what + (ok ? " done" : " failed") + (detail.empty() ? "" : ", " + detail) +
                     (ok ? "" : ": " + message));
}

int FailLink(const Port& port) {
  std::string message = MessageRow();
  if (message.empty()) message = "Radio link failed!";
  LinkOutcome =
      std::string("failed: ") + (message.find("initialize serial port") != std::string::npos
                                     ? "the port is not there"
                                 : message.find("Unsuccessful") != std::string::npos ? "no answer"
                                 : message.find("Improper") != std::string::npos
                                     ? "the answer is no ZQ5270's (at " + port.speed + ")"
                                     : "the link broke off");
  if (message.find("initialize serial port") != std::string::npos && FailPort(port)) return 1;
  Complain(port.shown, Printable(message));
  Note("  " + NextStep(message, port));
  return 1;
}

namespace {

int CountSent() {
  int n = 0;
  // The sum is a count only as long as each mark is 0 or 1.
  for (uint8_t s : zq::SentRecord) n += s;
  return n;
}

// After a send stopped part-way: what the radio may now hold.
void TellPartialSend() {
  int index = zq::SendingRecord;
  if (index < 0) {
    Note("  nothing was written to the radio");
    return;
  }
  // Only the last echo went missing: every record went through.
  if (!(zq::GetMarks(zq::MemoryImage[index]) & zq::MARK_CHANGED)) return;
  char name[48];
  zq::DescribeRecord(index, name, sizeof name);
  LinkOutcome =
      "failed: the link broke off at record " + std::to_string(CountSent() + 1) + " (" + name + ")";
  Note("  " + std::to_string(CountSent()) + " records were written; the radio may hold " + name +
       " in part, and its stamp is the old one, so the next update sends everything");
}

// What a receive that did not end left of its file.
void TellUnreceived(const MemoryFile& file) {
  Note("  " + file.shown + (MemoryExists(file) ? " is as it was" : " was not made"));
}

// The read back of a send or update: what the radio holds other than `what`.
int ReadBack(TransferHost& progress, int key, const Port& port, const std::string& what) {
  if (!ReadBackRecords(progress, key, port, "what was written is saved in the file")) return 1;
  // A record read back different may be a bit flipped on the way: it is read again
  // until two reads agree, and only what they agree on is a difference.
  uint8_t differs[zq::RECORD_COUNT] = {};
  int suspects = 0;
  for (int index = 0; index < zq::RECORD_COUNT; ++index) {
    differs[index] =
        zq::SentRecord[index] && std::memcmp(zq::SentWire[index], zq::ReadWire[index], 18) != 0;
    suspects += differs[index];
  }
  if (suspects > 0) {
    if (!ReadAgreedRecords(progress, key, port, "what was written is saved in the file", differs)) {
      return 1;
    }
    int noise = 0;
    for (int index = 0; index < zq::RECORD_COUNT; ++index) {
      if (!differs[index]) continue;
      std::memcpy(zq::ReadWire[index], zq::AgreedWire[index], 18);
      noise += std::memcmp(zq::SentWire[index], zq::ReadWire[index], 18) == 0;
    }
    zq::CompareReadBack();
    if (noise > 0) {
      Note(std::string(kProgramName) + ": " + port.shown +
           ": the line is noisy: " + std::to_string(noise) +
           " record(s) read back different read as sent twice when read again");
    }
  }
  std::string report;
  for (int i = 0; i < zq::VerifyLineCount; ++i) report += Printable(zq::VerifyLines[i]) + "\n";
  if (zq::VerifyLineCount == 0) {
    WriteOut("read back " + std::to_string(zq::VerifyRecordsRead) + " records: the radio holds " +
             what + "\n");
    return 0;
  }
  WriteOut(report);
  LinkOutcome = "failed: verify found " + std::to_string(zq::VerifyLineCount) + " difference(s)";
  Complain(port.shown, "the radio holds " + std::to_string(zq::VerifyLineCount) +
                           " field(s) other than " + what);
  Note("  send the memory again with 'zq5270-cli send', then read it back with --verify");
  return 1;
}

}  // namespace

bool ReadBackRecords(TransferHost& progress, int key, const Port& port,
                     const std::string& afterSignal) {
  progress.Stage("Reading back", BarKind::Emptying, CountSent());
  int ok = 0;
  try {
    ok = zq::VerifyMemory(key);
  } catch (const pc::TerminationRequest&) {
    progress.Done();
    if (zq::LinkOpen) zq::AbortLink();
    host::TraceOutcome("read back interrupted after " + std::to_string(zq::VerifyRecordsRead) +
                       " records");
    Complain(port.shown, "interrupted; the port is given back");
    Note("  the read back stopped after " + std::to_string(zq::VerifyRecordsRead) + " records; " +
         afterSignal);
    throw;
  }
  TraceTransfer("read back", ok,
                std::to_string(zq::VerifyRecordsRead) + " records" +
                    (ok ? ", " + std::to_string(zq::VerifyLineCount) + " field(s) differing" : ""));
  if (ok) progress.Complete();
  progress.Done();
  if (!ok) FailLink(port);
  return ok;
}

namespace {

// One transfer on one port, once FILE is loaded and held.
struct TransferJob {
  Transfer kind = Transfer::Receive;
  int key = KEY_RECEIVE;
  bool verify = false, backup = false;
  ReadMemory* read = nullptr;
  Port port;
  bool saveFile = true;  // false for one link of several: FILE is saved once, after all
};

int RunLink(TransferJob& job) {
  Transfer kind = job.kind;
  int key = job.key;
  bool verify = job.verify;
  const Port& port = job.port;
  ReadMemory& read = *job.read;
  MemoryFile& file = read.file;
  LinkOutcome = "failed: the link broke off";
  // A version is only read: it goes to the radio as it is, and FILE is not saved over;
  // a transfer that never reached the radio changed nothing to save.
  zq::ImageChanged = 0;
  auto save = [&] {
    return read.version || !job.saveFile || !zq::ImageChanged || SaveQuietly(file);
  };

  TransferHost progress(pc::host(), port.device);
  int ok = 0;
  try {
    if (kind == Transfer::Receive && verify) {
      std::string kept = file.shown + (MemoryExists(file) ? " is as it was" : " was not made");
      if (!ReadAgreedRecords(progress, KEY_RECEIVE, port, kept)) return 1;
      zq::StoreAgreed();
      ok = 1;
    } else if (kind == Transfer::Receive) {
      progress.Stage("Receiving", BarKind::Emptying, zq::RECORD_COUNT);
      ok = zq::ReceiveMemory();
    } else {
      if (job.backup &&
          !BackUpRadio(progress, file, port, kind == Transfer::Send ? "send" : "update")) {
        LinkOutcome = "failed: the backup could not be made (" + LinkOutcome + "); nothing written";
        return 1;
      }
      if (kind == Transfer::Send) {
        progress.Stage("Sending", BarKind::Filling, zq::RECORD_COUNT);
      } else {
        // The marked records and the header, drawn two a cell, when the stamps agree.
        int marked = 0;
        for (const zq::MemoryRecord& r : zq::MemoryImage) {
          marked += (zq::GetMarks(r) & zq::MARK_CHANGED) != 0;
        }
        bool header = zq::GetMarks(zq::Header()) & zq::MARK_CHANGED;
        progress.Stage("Updating", BarKind::Filling, marked + (header ? 0 : 1));
        progress.UnlessBarOf((marked + 2) / 2, zq::RECORD_COUNT);
      }
      // Unlike F9, a send from here reads the radio's header before it writes.
      ok = zq::SendMemory(key, zq::SendStart::ReadHeaderFirst);
    }
  } catch (const pc::TerminationRequest&) {
    progress.Done();
    zq::AbortReceive();
    if (zq::LinkOpen) zq::AbortLink();
    Complain(port.shown, "interrupted; the port is given back");
    LinkOutcome = "";
    if (kind == Transfer::Receive) {
      TellUnreceived(file);
    } else {
      TellPartialSend();
      // The image's new stamp and marks say what the radio lacks; unsaved, the file would
      // keep the stamp the radio still holds, and an update would find little to send.
      if (zq::SendingRecord >= 0) zq::ImageChanged = 1;
      save();
    }
    size_t at = LinkOutcome.find(" at record ");
    LinkOutcome = "failed: interrupted" + (at == std::string::npos ? "" : LinkOutcome.substr(at));
    throw;
  }
  if (ok && kind != Transfer::Update) progress.Complete();
  if (ok && kind == Transfer::Update && CountSent() > 0) progress.Complete(CountSent());
  progress.Done();
  if (kind == Transfer::Receive && !verify) {
    TraceTransfer("receive", ok, ok ? "111 records" : "");
  } else if (kind != Transfer::Receive) {
    std::string at;
    if (!ok && zq::SendingRecord >= 0) {
      char name[48];
      zq::DescribeRecord(zq::SendingRecord, name, sizeof name);
      at = "at record " + std::to_string(CountSent() + 1) + " (" + name + ")";
    }
    TraceTransfer(kind == Transfer::Send ? "send" : "update", ok,
                  ok ? std::to_string(CountSent()) + " records written" : at);
  }
  if (kind == Transfer::Receive) {
    if (!ok) {
      FailLink(port);
      TellUnreceived(file);
      return 1;
    }
    SaveMemory(file);
    WriteOut("received " + std::to_string(zq::RECORD_COUNT) + " records from the radio on " +
             port.shown + " into " + file.shown + (verify ? ", each read twice alike" : "") + "\n");
    LinkOutcome = "done";
    return 0;
  }
  // A file that keeps its old stamp is work left undone, though the radio took it all.
  bool saved = save();
  if (!ok) {
    int status = FailLink(port);
    TellPartialSend();
    return status;
  }
  int sent = CountSent();
  int status = 0;
  if (sent == 0) {
    WriteOut("nothing to send: the radio on " + port.shown + " has the stamp of " + file.shown +
             ", and nothing in it changed since\n");
    LinkOutcome = "done: it had the memory already";
    // Whether the radio still holds it all, only reading it all back tells.
    if (verify) {
      zq::NoteWholeImage();
      status = ReadBack(progress, key, port, "what " + file.shown + " holds");
    }
    return saved ? status : 1;
  }
  WriteOut("wrote " + std::to_string(sent) + " records of " + file.shown + " to the radio on " +
           port.shown + ", stamped " + std::string(zq::Header().Label, 16) + "\n");
  LinkOutcome = "done: wrote " + std::to_string(sent) + " records";
  if (read.version) {
    Note("  " + file.shown +
         " is a version, so no file was changed; the radio's stamp is no "
         "memory's now, so the next update sends everything");
  }
  if (verify) status = ReadBack(progress, key, port, "what was sent");
  return saved ? status : 1;
}

}  // namespace

int RunTransfer(Invocation& call, Transfer kind) {
  ArgList args(call);
  std::vector<std::string> ports = ExpandPorts(args.Values("--port"));
  std::optional<std::string> baudOption = args.Value(nullptr, "--baud");
  bool verify = args.Flag("--verify");
  bool backup = kind != Transfer::Receive && args.Flag("--backup");
  bool dryRun = kind != Transfer::Receive && args.Flag("--dry-run");
  bool json = kind != Transfer::Receive && args.Flag("--json");
  std::vector<std::string> operands = args.Operands(0, 1);
  if (kind == Transfer::Receive && ports.size() > 1) {
    throw UsageError{"receive writes one FILE from one radio: give one --port"};
  }
  ReadConfiguration();
  std::string operand = operands.empty() ? "" : operands[0];
  ReadMemory read;
  MemoryFile& file = read.file;
  if (kind == Transfer::Receive) file = ResolveForWriting(operand);
  TransferJob job;
  job.port = ChoosePort(ports.empty() ? std::nullopt : std::optional<std::string>(ports[0]));
  job.port.speed = ChooseSpeed(baudOption);
  if (kind == Transfer::Receive) RefuseNonMemory(file);
  job.kind = kind;
  job.key = kind == Transfer::Receive ? KEY_RECEIVE
            : kind == Transfer::Send  ? KEY_SEND
                                      : KEY_UPDATE;
  job.verify = verify;
  job.backup = backup;
  job.read = &read;
  if (kind != Transfer::Receive) read = LoadOperand(operand);
  if (read.version && kind == Transfer::Update) {
    throw UsageError{"update sends what changed in a memory; 'send' sends a version whole"};
  }
  if (!read.version) HoldMemory(file);  // refused before the link, not after it
  // Read again under the lock: a writer that came in between is not saved over.
  if (!read.version && kind != Transfer::Receive) LoadMemory(file);
  SelectMemory(file);
  if (dryRun) return DryRunSend(kind == Transfer::Update, file, ports, job.port, backup, json);
  // A script asking for the report gets it for one radio too.
  if (ports.size() <= 1 && !json) return RunLink(job);
  if (ports.empty()) ports.push_back(job.port.name);

  std::string speed = job.port.speed;
  std::vector<FleetResult> results = RunAtOnce(ports, [&](const std::string& value) {
    job.port = ChoosePort(value);
    job.port.speed = speed;
    job.saveFile = false;
    return RunLink(job);
  });
  return FinishSendAtOnce(results, file, read.version, kind == Transfer::Update, json);
}

}  // namespace cli
