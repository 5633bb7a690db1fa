#include "cli/dry_run.h"

#include <cstring>

#include "cli/json.h"
#include "cli/messages.h"
#include "cli/transfer_progress.h"
#include "memory/memory_image.h"
#include "pc/host.h"
#include "pc/idle.h"
#include "radio/freq_plan.h"
#include "radio/link.h"
#include "radio/read_back.h"
#include "radio/transfers.h"

namespace cli {

namespace {

std::string Stamp(const char* label) { return std::string(label, 16); }

// The radio's stamp, read as an update reads it first; false (said) when the radio did
// not answer as a ZQ5270 does.
bool ReadRadioStamp(const Port& port, std::string& stamp) {
  TransferHost link(pc::host(), port.device);
  uint8_t answer[18];
  int ok = 0;
  try {
    if (zq::OpenLink(KEY_UPDATE) != 0) return FailLink(port), false;
    ok = zq::ReadAnswer(0x01, answer);
    zq::CloseLink(KEY_UPDATE);
  } catch (const pc::TerminationRequest&) {
    if (zq::LinkOpen) zq::AbortLink();
    throw;
  }
  if (!ok || (answer[0] & 0x0F) == 0) {
    Complain(port.shown, ok ? "Improper radio response!" : "Radio link failed!");
    Note("  an update would be refused there; nothing was written");
    return false;
  }
  char label[16];
  zq::UnpackLabel(answer + 4, label);
  stamp = Stamp(label);
  return true;
}

struct Plan {
  bool all = true;
  std::vector<int> records;  // in the order written, the header last
  std::string radioStamp;
};

Plan PlanFor(bool update, const std::string& radioStamp) {
  Plan plan;
  plan.radioStamp = radioStamp;
  plan.all = !update || radioStamp != Stamp(zq::Header().Label);
  for (int index = 0; index < zq::RECORD_COUNT; ++index) {
    bool marked = zq::GetMarks(zq::MemoryImage[index]) & zq::MARK_CHANGED;
    if (plan.all || marked || (index == zq::HEADER_RECORD && !plan.records.empty())) {
      plan.records.push_back(index);
    }
  }
  return plan;
}

std::string Names(const Plan& plan) {
  std::string names;
  for (int index : plan.records) {
    char name[48];
    zq::DescribeRecord(index, name, sizeof name);
    names += (names.empty() ? "" : ", ") + std::string(name);
  }
  return names;
}

std::string Words(bool update, const MemoryFile& file, const Port& port, const Plan& plan,
                  bool backup) {
  std::string text;
  if (backup) {
    text += "would first read all 111 records of the radio on " + port.shown +
            " and keep them in " + file.shown + "'s history\n";
  }
  if (update && plan.records.empty()) {
    return text + "nothing to send: the radio on " + port.shown + " has the stamp of " +
           file.shown + ", and nothing in it changed since\n";
  }
  if (update && plan.all) {
    text += "the radio on " + port.shown + " has the stamp '" + Printable(plan.radioStamp) +
            "', not " + file.shown + "'s '" + Printable(Stamp(zq::Header().Label)) + "'\n";
  }
  int inUse = 0;
  for (int index : plan.records) {
    inUse += index < 100 && (zq::MemoryImage[index].Flags & zq::FLAG_HAS_FREQ);
  }
  if (plan.all) {
    text += "would write all 111 records of " + file.shown + " to the radio on " + port.shown +
            ": the 100 channels (" + std::to_string(inUse) +
            " with a frequency), the 10 bank labels, and the header last with a new stamp\n";
  } else {
    text += "would write " + std::to_string(plan.records.size()) + " records of " + file.shown +
            " to the radio on " + port.shown + ": " + Names(plan) +
            " (the header last, with a new stamp)\n";
  }
  return text;
}

// The records' names as a JSON array on one line.
std::string JsonNames(const Plan& plan) {
  std::string list;
  for (int index : plan.records) {
    char name[48];
    zq::DescribeRecord(index, name, sizeof name);
    list += (list.empty() ? "" : ", ") + JsonString(name);
  }
  return "[" + list + "]";
}

// ok: the update read the radio's header (a send reads nothing).
std::string JsonPlan(bool update, const Port& port, const Plan& plan, bool ok) {
  JsonFields fields = {{"port", JsonString(port.shown)}};
  if (update) {
    fields.push_back({"header_read", JsonBool(ok)});
    fields.push_back({"radio_stamp", JsonString(plan.radioStamp)});
  }
  fields.push_back({"all", JsonBool(ok && plan.all)});
  fields.push_back({"records", std::to_string(ok ? plan.records.size() : 0)});
  fields.push_back({"names", ok ? JsonNames(plan) : "[]"});
  return JsonObject(fields);
}

}  // namespace

int DryRunSend(bool update, const MemoryFile& file, const std::vector<std::string>& ports,
               const Port& first, bool backup, bool json) {
  std::vector<std::string> values = ports;
  if (values.empty()) values.push_back("");
  int status = 0;
  std::string text;
  std::vector<std::string> items;
  for (size_t i = 0; i < values.size(); ++i) {
    Port port = first;
    if (i > 0 || !values[i].empty()) {
      std::string speed = first.speed;
      port = ChoosePort(values[i]);
      port.speed = speed;
    }
    std::string radioStamp;
    bool ok = !update || ReadRadioStamp(port, radioStamp);
    if (!ok) status = 1;
    Plan plan = PlanFor(update, radioStamp);
    if (ok) text += Words(update, file, port, plan, backup);
    items.push_back(JsonPlan(update, port, plan, ok));
  }
  if (json) {
    WriteOut(JsonDocument({{"file", JsonString(file.shown)},
                           {"command", JsonString(update ? "update" : "send")},
                           {"dry_run", "true"},
                           {"backup", JsonBool(backup)},
                           {"radios", JsonArray(items)}}));
  } else {
    WriteOut(text + "nothing was written (--dry-run)\n");
  }
  return status;
}

}  // namespace cli
