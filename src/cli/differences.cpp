#include "cli/differences.h"

#include "cli/json.h"
#include "cli/memory_text.h"

namespace cli {

namespace {

// A label in quotes, with a quote or backslash in it escaped, so the line reads back.
std::string Quoted(const char* label) { return "'" + LabelText(label, 16, "'\\") + "'"; }

std::string YesNo(bool b) { return b ? "yes" : "no"; }

std::string PriorityJson(uint8_t priority) {
  // A negative record means that no channel has priority, which becomes null; others count from 1.
  int record = PriorityRecord(priority);
  return record < 0 ? "null" : std::to_string(record + 1);
}

std::string StampText(const char* stamp) {
  std::string s = LabelText(stamp);
  return s.empty() ? "(none)" : Quoted(stamp);
}

void Add(std::vector<Change>& out, Change c) {
  // The JSON forms are compared too, so a difference that shows in only one of the two forms is
  // still kept.
  if (c.from != c.to || c.fromJson != c.toJson) out.push_back(std::move(c));
}

void Flag(std::vector<Change>& out, int number, const char* field, bool x, bool y) {
  Add(out, {"channel", number, field, YesNo(x), YesNo(y), JsonBool(x), JsonBool(y)});
}

}  // namespace

std::string FreqJson(const zq::MemoryRecord& channel) {
  return channel.Flags & zq::FLAG_HAS_FREQ ? JsonString(FreqText(channel)) : "null";
}

std::vector<Change> Differences(const Snapshot& a, const Snapshot& b) {
  std::vector<Change> out;
  for (int i = 0; i < 100; ++i) {
    const zq::MemoryRecord &x = a.records[i], &y = b.records[i];
    Add(out, {"channel", i + 1, "frequency", FreqText(x), FreqText(y), FreqJson(x), FreqJson(y)});
    Add(out, {"channel", i + 1, "label", Quoted(x.Label), Quoted(y.Label), JsonLabel(x.Label),
              JsonLabel(y.Label)});
    // Each masked bit turns into a bool, so other bits of Flags cannot cause a lockout or secure
    // change.
    Flag(out, i + 1, "lockout", x.Flags & zq::FLAG_LOCKOUT, y.Flags & zq::FLAG_LOCKOUT);
    Flag(out, i + 1, "secure", x.Flags & zq::FLAG_SECURE, y.Flags & zq::FLAG_SECURE);
  }
  const zq::MemoryRecord &hx = a.records[zq::HEADER_RECORD], &hy = b.records[zq::HEADER_RECORD];
  uint16_t mx = zq::GetMarks(hx), my = zq::GetMarks(hy);
  for (int bank = 0; bank < 10; ++bank) {
    const char *lx = a.records[zq::BANK_RECORD + bank].Label,
               *ly = b.records[zq::BANK_RECORD + bank].Label;
    Add(out, {"bank", bank + 1, "label", Quoted(lx), Quoted(ly), JsonLabel(lx), JsonLabel(ly)});
    // Bit 0 stands for bank 1: marks of 5 mean that banks 1 and 3 are enabled.
    bool ex = (mx >> bank) & 1, ey = (my >> bank) & 1;
    Add(out, {"bank", bank + 1, "enabled", YesNo(ex), YesNo(ey), JsonBool(ex), JsonBool(ey)});
  }
  // The header's Flags hold the priority. They are compared as raw bytes and pushed without Add,
  // so a differing byte is listed even if both sides should read alike in words.
  if (hx.Flags != hy.Flags) {
    out.push_back({"priority", 0, "", PriorityText(hx.Flags), PriorityText(hy.Flags),
                   PriorityJson(hx.Flags), PriorityJson(hy.Flags)});
  }
  Add(out, {"stamp", 0, "", StampText(hx.Label), StampText(hy.Label), JsonLabel(hx.Label),
            JsonLabel(hy.Label)});
  return out;
}

std::string DifferencesText(const std::vector<Change>& changes) {
  std::string out;
  for (size_t i = 0; i < changes.size(); ++i) {
    const Change& c = changes[i];
    // Only the text says L/O; the JSON keeps the field name "lockout".
    std::string what = c.field == "lockout" ? "L/O" : c.field;
    std::string change = (what.empty() ? "" : what + " ") + c.from + " -> " + c.to;
    if (c.kind == "channel") {
      // If channel 5 differs in label and secure, the first change writes the channel name, the
      // second follows after ", ", and the newline comes after the second, where the next entry
      // has another number or kind.
      bool same = i > 0 && changes[i - 1].kind == "channel" && changes[i - 1].number == c.number;
      out += same ? ", " : ChannelName(c.number - 1) + ": ";
      out += change;
      bool last = i + 1 == changes.size() || changes[i + 1].kind != "channel" ||
                  changes[i + 1].number != c.number;
      if (last) out += "\n";
    } else {
      // Priority and stamp have number 0 and no field, so they read "priority: old -> new", while
      // a bank reads "bank 3: label old -> new".
      out += c.kind + (c.number ? " " + std::to_string(c.number) : "") + ": " + change + "\n";
    }
  }
  return out;
}

std::string ChangeJson(const Change& c) {
  // Number 0 and an empty field mean "does not apply" and are written as null.
  return JsonObject({{"kind", JsonString(c.kind)},
                     {"number", c.number ? std::to_string(c.number) : "null"},
                     {"field", c.field.empty() ? "null" : JsonString(c.field)},
                     {"from", c.fromJson},
                     {"to", c.toJson}});
}

}  // namespace cli
