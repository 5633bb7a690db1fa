/*
 * Compares two snapshots and renders the differences as text. CompareMemories turns each field
 * into its display form, keeps the pairs that differ and collects them in a fixed order: channels,
 * then label and enable bank by bank, then priority and stamp. ChangeLine and ChangeLines format
 * that result without looking at the memories again.
 */
#include "cli/memory_changes.h"

#include "cli/memory_text.h"

namespace cli {

namespace {

using Field = MemoryChange::Field;
using Kind = MemoryChange::Kind;

std::string YesNo(bool b) { return b ? "yes" : "no"; }

// The comparison is between display texts, so a difference in the bytes that the text does not
// show is not recorded.
void Add(std::vector<MemoryChange::FieldChange>& fields, Field field, const std::string& from,
         const std::string& to) {
  if (from != to) fields.push_back({field, from, to});
}

// A part without differing fields adds no change, so each change kept through here has at least
// one field.
void Keep(std::vector<MemoryChange>& changes, Kind kind, int number,
          std::vector<MemoryChange::FieldChange> fields) {
  if (!fields.empty()) changes.push_back({kind, number, std::move(fields)});
}

// Priority and Stamp get an empty name: ChangeLine has already begun their line with that word and
// would otherwise print it twice.
const char* FieldName(Field field) {
  switch (field) {
    case Field::Frequency:
      return "frequency";
    case Field::Label:
      return "label";
    case Field::Lockout:
      return "L/O";
    case Field::Secure:
      return "secure";
    case Field::Enabled:
      return "enabled";
    default:
      return "";
  }
}

// The quotes keep an empty label visible as ''.
std::string Value(Field field, const std::string& value) {
  if (field == Field::Label) return "'" + value + "'";
  if (field == Field::Stamp) return value.empty() ? "(none)" : "'" + value + "'";
  return value;
}

}  // namespace

std::vector<MemoryChange> CompareMemories(const Snapshot& a, const Snapshot& b) {
  std::vector<MemoryChange> changes;
  for (int i = 0; i < 100; ++i) {
    const zq::MemoryRecord &x = a.records[i], &y = b.records[i];
    std::vector<MemoryChange::FieldChange> fields;
    Add(fields, Field::Frequency, FreqText(x), FreqText(y));
    Add(fields, Field::Label, LabelText(x.Label), LabelText(y.Label));
    Add(fields, Field::Lockout, YesNo(x.Flags & zq::FLAG_LOCKOUT),
        YesNo(y.Flags & zq::FLAG_LOCKOUT));
    Add(fields, Field::Secure, YesNo(x.Flags & zq::FLAG_SECURE), YesNo(y.Flags & zq::FLAG_SECURE));
    Keep(changes, Kind::Channel, i + 1, std::move(fields));
  }
  // The header record holds three things compared below: the bank enables in its marks, the
  // priority in Flags and the stamp in Label.
  const zq::MemoryRecord &hx = a.records[zq::HEADER_RECORD], &hy = b.records[zq::HEADER_RECORD];
  uint16_t mx = zq::GetMarks(hx), my = zq::GetMarks(hy);
  for (int bank = 0; bank < 10; ++bank) {
    // Label and enable are separate changes, so one bank can give two lines.
    std::vector<MemoryChange::FieldChange> label, enabled;
    Add(label, Field::Label, LabelText(a.records[zq::BANK_RECORD + bank].Label),
        LabelText(b.records[zq::BANK_RECORD + bank].Label));
    Keep(changes, Kind::BankLabel, bank + 1, std::move(label));
    // Bit 0 is bank 1: marks of 5 (binary 101) mean that banks 1 and 3 are enabled.
    Add(enabled, Field::Enabled, YesNo((mx >> bank) & 1), YesNo((my >> bank) & 1));
    Keep(changes, Kind::BankEnabled, bank + 1, std::move(enabled));
  }
  // Unlike the other fields, the priority is compared by its raw byte, before it is turned into
  // text.
  if (hx.Flags != hy.Flags) {
    changes.push_back(
        {Kind::Priority, 0, {{Field::Priority, PriorityText(hx.Flags), PriorityText(hy.Flags)}}});
  }
  std::vector<MemoryChange::FieldChange> stamp;
  Add(stamp, Field::Stamp, LabelText(hx.Label), LabelText(hy.Label));
  Keep(changes, Kind::Stamp, 0, std::move(stamp));
  return changes;
}

// The change holds numbers from 1, while ChannelName takes the index from 0. A bank enable comes
// out as "bank 3: enabled no -> yes", several fields are separated by commas.
std::string ChangeLine(const MemoryChange& change) {
  std::string line;
  switch (change.kind) {
    case Kind::Channel:
      line = ChannelName(change.number - 1);
      break;
    case Kind::BankLabel:
    case Kind::BankEnabled:
      line = "bank " + std::to_string(change.number);
      break;
    case Kind::Priority:
      line = "priority";
      break;
    case Kind::Stamp:
      line = "stamp";
      break;
  }
  line += ": ";
  for (size_t k = 0; k < change.fields.size(); ++k) {
    const MemoryChange::FieldChange& f = change.fields[k];
    if (k) line += ", ";
    std::string name = FieldName(f.field);
    if (!name.empty()) line += name + " ";
    line += Value(f.field, f.from) + " -> " + Value(f.field, f.to);
  }
  return line;
}

std::string ChangeLines(const std::vector<MemoryChange>& changes) {
  std::string out;
  for (const MemoryChange& c : changes) out += ChangeLine(c) + "\n";
  return out;
}

}  // namespace cli
