// diff A B: what differs between two memories, one line per channel, bank label, bank
// enable, priority or stamp, old -> new. Exit 0 the same, 1 different, 2 trouble.
#include "cli/args.h"
#include "cli/memory_diff.h"
#include "cli/memory_file.h"
#include "cli/memory_text.h"
#include "cli/memory_version.h"
#include "cli/messages.h"
#include "cli/subcommand.h"

namespace cli {

namespace {

constexpr int kTrouble = 2;

std::string Quoted(const char* label) { return "'" + LabelText(label) + "'"; }

std::string YesNo(bool b) { return b ? "yes" : "no"; }

void Change(std::string& changes, const std::string& what, const std::string& from,
            const std::string& to) {
  if (from == to) return;
  if (!changes.empty()) changes += ", ";
  changes += what + " " + from + " -> " + to;
}

}  // namespace

std::string DiffLines(const Snapshot& a, const Snapshot& b) {
  std::string out;
  for (int i = 0; i < 100; ++i) {
    const zq::MemoryRecord &x = a.records[i], &y = b.records[i];
    std::string changes;
    Change(changes, "frequency", FreqText(x), FreqText(y));
    Change(changes, "label", Quoted(x.Label), Quoted(y.Label));
    Change(changes, "L/O", YesNo(x.Flags & zq::FLAG_LOCKOUT), YesNo(y.Flags & zq::FLAG_LOCKOUT));
    Change(changes, "secure", YesNo(x.Flags & zq::FLAG_SECURE), YesNo(y.Flags & zq::FLAG_SECURE));
    if (!changes.empty()) out += ChannelName(i) + ": " + changes + "\n";
  }
  const zq::MemoryRecord &hx = a.records[zq::HEADER_RECORD], &hy = b.records[zq::HEADER_RECORD];
  uint16_t mx = zq::GetMarks(hx), my = zq::GetMarks(hy);
  for (int bank = 0; bank < 10; ++bank) {
    std::string name = "bank " + std::to_string(bank + 1);
    std::string changes;
    Change(changes, "label", Quoted(a.records[zq::BANK_RECORD + bank].Label),
           Quoted(b.records[zq::BANK_RECORD + bank].Label));
    if (!changes.empty()) out += name + ": " + changes + "\n";
    changes.clear();
    Change(changes, "enabled", YesNo((mx >> bank) & 1), YesNo((my >> bank) & 1));
    if (!changes.empty()) out += name + ": " + changes + "\n";
  }
  if (hx.Flags != hy.Flags) {
    out += "priority: " + PriorityText(hx.Flags) + " -> " + PriorityText(hy.Flags) + "\n";
  }
  std::string sx = LabelText(hx.Label), sy = LabelText(hy.Label);
  if (sx != sy) {
    out += "stamp: " + (sx.empty() ? "(none)" : "'" + sx + "'") + " -> " +
           (sy.empty() ? "(none)" : "'" + sy + "'") + "\n";
  }
  return out;
}

int DiffCommand(Invocation& call) {
  Snapshot a, b;
  try {
    ArgList args(call);
    std::vector<std::string> operands = args.Operands(2, 2);
    LoadMemoryOrVersion(operands[0]);
    a = TakeSnapshot();
    LoadMemoryOrVersion(operands[1]);
    b = TakeSnapshot();
  } catch (Failure& f) {
    f.status = kTrouble;
    throw;
  }
  std::string out = DiffLines(a, b);
  try {
    WriteOut(out);
  } catch (Failure& f) {
    f.status = kTrouble;
    throw;
  }
  return out.empty() ? 0 : 1;
}

}  // namespace cli
