// show [FILE]: the channels that hold a frequency and the banks, as a compact table.
#include <cstdio>

#include "cli/args.h"
#include "cli/memory_file.h"
#include "cli/memory_text.h"
#include "cli/messages.h"
#include "cli/subcommand.h"

namespace cli {

int ShowCommand(Invocation& call) {
  ArgList args(call);
  std::vector<std::string> operands = args.Operands(0, 1);
  MemoryFile file = ResolveMemory(operands.empty() ? "" : operands[0]);
  LoadMemory(file);
  const zq::MemoryRecord* image = zq::MemoryImage;
  std::string stamp = LabelText(image[zq::HEADER_RECORD].Label);
  std::string text = "ID stamp: " + (stamp.empty() ? std::string("(none)") : stamp) + "\n";
  text += "Priority: " + PriorityText(image[zq::HEADER_RECORD].Flags) + "\n\n";
  text += "Channel  Bank  Frequency  L/O  Secure  Priority  Label\n";
  char line[128];
  int priority = PriorityRecord(image[zq::HEADER_RECORD].Flags);
  for (int i = 0; i < 100; ++i) {
    const zq::MemoryRecord& r = image[i];
    if (!(r.Flags & zq::FLAG_HAS_FREQ)) continue;
    std::snprintf(line, sizeof line, "%7d  %4d  %9s  %-3s  %-6s  %-8s  %s\n", i + 1, i / 10 + 1,
                  FreqText(r).c_str(), (r.Flags & zq::FLAG_LOCKOUT) ? "L/O" : "-",
                  (r.Flags & zq::FLAG_SECURE) ? "SECURE" : "-", i == priority ? "P" : "-",
                  LabelText(r.Label).c_str());
    text += line;
  }
  text += "\nBank  Enabled  Label\n";
  uint16_t mask = zq::GetMarks(image[zq::HEADER_RECORD]);
  for (int b = 0; b < 10; ++b) {
    std::snprintf(line, sizeof line, "%4d  %-7s  %s\n", b + 1, (mask >> b) & 1 ? "yes" : "no",
                  LabelText(image[zq::BANK_RECORD + b].Label).c_str());
    text += line;
  }
  WriteOut(text);
  return 0;
}

}  // namespace cli
