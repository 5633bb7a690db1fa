// verify [FILE]: the whole radio read back and compared with FILE, in the lines diff
// prints (FILE -> radio). Every record is read until two reads agree, so a noisy line
// shows as such, not as differences. Exit 0 the same, 1 different, 2 trouble.
#include "cli/args.h"
#include "cli/configuration.h"
#include "cli/differences.h"
#include "cli/fleet.h"
#include "cli/memory_file.h"
#include "cli/memory_version.h"
#include "cli/messages.h"
#include "cli/transfer.h"
#include "pc/idle.h"
#include "radio/agreed_read.h"
#include "radio/read_back.h"
#include "radio/transfers.h"

namespace cli {

namespace {

constexpr int kTrouble = 2;

// The records as a receive stores these answers.
Snapshot AsReceived(const uint8_t wire[zq::RECORD_COUNT][18]) {
  Snapshot s;
  for (int index = 0; index < zq::RECORD_COUNT; ++index) {
    zq::StoreAnswer(s.records[index], wire[index]);
  }
  zq::MemoryRecord& h = s.records[zq::HEADER_RECORD];
  zq::SetMarks(h, zq::BankMaskFromBits(h.RadioCode[1], h.RadioCode[2]));
  return s;
}

// One radio read and compared with expected.
int VerifyOn(const Port& port, const MemoryFile& file, const Snapshot& expected) {
  LinkOutcome = "failed: the link broke off";
  TransferHost progress(pc::host(), port.device);
  if (!ReadAgreedRecords(progress, KEY_RECEIVE, port, file.shown + " is as it was")) {
    return kTrouble;
  }
  std::string lines = DifferencesText(Differences(expected, AsReceived(zq::AgreedWire)));
  if (lines.empty()) {
    LinkOutcome = "holds " + file.shown;
    WriteOut("read back " + std::to_string(zq::AgreedCount) + " records: the radio on " +
             port.shown + " holds what " + file.shown + " holds\n");
    return 0;
  }
  int count = 0;
  for (char c : lines) count += c == '\n';
  LinkOutcome = "holds something else: " + std::to_string(count) + " difference(s)";
  WriteOut(lines);
  return 1;
}

int Verify(Invocation& call) {
  ArgList args(call);
  std::vector<std::string> ports = ExpandPorts(args.Values("--port"));
  std::optional<std::string> baudOption = args.Value(nullptr, "--baud");
  bool json = args.Flag("--json");
  std::vector<std::string> operands = args.Operands(0, 1);
  ReadConfiguration();
  MemoryFile file = LoadMemoryOrVersion(operands.empty() ? "" : operands[0]);
  Port port = ChoosePort(ports.empty() ? std::nullopt : std::optional<std::string>(ports[0]));
  port.speed = ChooseSpeed(baudOption);
  // FILE as the radio would hold it once sent, so a frequency the radio keeps only to
  // its step is no difference.
  zq::ForgetSent();
  zq::NoteWholeImage();
  Snapshot expected = AsReceived(zq::SentWire);
  if (ports.size() <= 1 && !json) return VerifyOn(port, file, expected);
  if (ports.empty()) ports.push_back(port.name);
  std::string speed = port.speed;
  std::vector<FleetResult> results = RunAtOnce(ports, [&](const std::string& value) {
    Port one = ChoosePort(value);
    one.speed = speed;
    return VerifyOn(one, file, expected);
  });
  return FinishVerifyAtOnce(results, file, json);
}

}  // namespace

int VerifyCommand(Invocation& call) {
  try {
    return Verify(call);
  } catch (Failure& f) {
    f.status = kTrouble;
    throw;
  }
}

}  // namespace cli
