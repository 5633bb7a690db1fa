// show [--json] [--bank N] [FILE]: the channels that hold a frequency and the banks, as a
// compact table, or every channel and bank as one JSON object; with --bank one bank's
// page, its ten channels empty ones too, as the screen shows a bank.
#include <cstdio>

#include "cli/args.h"
#include "cli/channel_list.h"
#include "cli/differences.h"
#include "cli/json.h"
#include "cli/memory_operand.h"
#include "cli/memory_text.h"
#include "cli/messages.h"
#include "cli/subcommand.h"

namespace cli {

namespace {

// bank 0..9 for one bank's page, -1 for all.
std::string Table(const zq::MemoryRecord* image, int bank) {
  std::string stamp = LabelText(image[zq::HEADER_RECORD].Label);
  std::string text = "ID stamp: " + (stamp.empty() ? std::string("(none)") : stamp) + "\n";
  text += "Priority: " + PriorityText(image[zq::HEADER_RECORD].Flags) + "\n\n";
  text += "Channel  Bank  Frequency  L/O  Secure  Priority  Label\n";
  char line[128];
  int priority = PriorityRecord(image[zq::HEADER_RECORD].Flags);
  for (int i = 0; i < 100; ++i) {
    const zq::MemoryRecord& r = image[i];
    if (bank >= 0 ? i / 10 != bank : !(r.Flags & zq::FLAG_HAS_FREQ)) continue;
    std::snprintf(line, sizeof line, "%7d  %4d  %9s  %-3s  %-6s  %-8s  %s\n", i + 1, i / 10 + 1,
                  FreqText(r).c_str(), (r.Flags & zq::FLAG_LOCKOUT) ? "L/O" : "-",
                  (r.Flags & zq::FLAG_SECURE) ? "SECURE" : "-", i == priority ? "P" : "-",
                  LabelText(r.Label).c_str());
    text += line;
  }
  text += "\nBank  Enabled  Label\n";
  uint16_t mask = zq::GetMarks(image[zq::HEADER_RECORD]);
  for (int b = 0; b < 10; ++b) {
    if (bank >= 0 && b != bank) continue;
    std::snprintf(line, sizeof line, "%4d  %-7s  %s\n", b + 1, (mask >> b) & 1 ? "yes" : "no",
                  LabelText(image[zq::BANK_RECORD + b].Label).c_str());
    text += line;
  }
  return text;
}

// Every channel, empty ones too (frequency null), so channel N is item N - 1.
std::string Json(const MemoryFile& file, const zq::MemoryRecord* image, int bank) {
  const zq::MemoryRecord& header = image[zq::HEADER_RECORD];
  int priority = PriorityRecord(header.Flags);
  std::vector<std::string> channels, banks;
  for (int i = 0; i < 100; ++i) {
    const zq::MemoryRecord& r = image[i];
    if (bank >= 0 && i / 10 != bank) continue;
    channels.push_back(JsonObject({{"number", std::to_string(i + 1)},
                                   {"bank", std::to_string(i / 10 + 1)},
                                   {"frequency", FreqJson(r)},
                                   {"label", JsonLabel(r.Label)},
                                   {"lockout", JsonBool(r.Flags & zq::FLAG_LOCKOUT)},
                                   {"secure", JsonBool(r.Flags & zq::FLAG_SECURE)},
                                   {"priority", JsonBool(i == priority)}}));
  }
  uint16_t mask = zq::GetMarks(header);
  for (int b = 0; b < 10; ++b) {
    if (bank >= 0 && b != bank) continue;
    banks.push_back(JsonObject({{"number", std::to_string(b + 1)},
                                {"label", JsonLabel(image[zq::BANK_RECORD + b].Label)},
                                {"enabled", JsonBool((mask >> b) & 1)}}));
  }
  return JsonDocument({{"memory", JsonString(file.shown)},
                       {"stamp", JsonLabel(header.Label)},
                       {"priority", priority < 0 ? "null" : std::to_string(priority + 1)},
                       {"channels", JsonArray(channels)},
                       {"banks", JsonArray(banks)}});
}

}  // namespace

int ShowCommand(Invocation& call) {
  ArgList args(call);
  bool json = args.Flag("--json");
  std::optional<std::string> bankText = args.Value(nullptr, "--bank");
  int bank = bankText ? ParseBank(*bankText) : -1;
  std::vector<std::string> operands = args.Operands(0, 1);
  ReadMemory read = LoadOperand(operands.empty() ? "" : operands[0]);
  WriteOut(json ? Json(read.file, zq::MemoryImage, bank) : Table(zq::MemoryImage, bank));
  return 0;
}

}  // namespace cli
