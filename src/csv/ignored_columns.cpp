/*
 * Gathers what an import leaves behind and says it once per column. Count takes one cell at a time
 * and tallies its value under the column, with the line of the first row and a few distinct
 * samples; AddNotes turns each tally that has rows into a single warning. Columns tells the caller
 * which columns to feed in, so Count has to run over the accepted rows before AddNotes is called.
 */
#include "csv/ignored_columns.h"

#include <algorithm>
#include <cctype>

#include "csv/read_fields.h"

namespace csv {

namespace {

struct IgnoredColumn {
  Column column;
  bool valuesShown;  // a short word from a list (Duplex +, Mode AM), not free text
  const char* why;
};

// The order here is the order of the notes. Columns, Find and AddNotes all work from this table,
// so a column added to it is counted and reported too.
const IgnoredColumn kIgnored[] = {
    {Column::Duplex, true, "this radio only receives, on the channel's own frequency"},
    {Column::Tone, true, "this radio keeps no tones"},
    {Column::Mode, true, "this radio picks the mode by band"},
    {Column::Comment, false, "this radio keeps no comments (the Name is its label)"},
    {Column::UrCall, false, "this radio has no D-STAR"},
    {Column::Rpt1Call, false, "this radio has no D-STAR"},
    {Column::Rpt2Call, false, "this radio has no D-STAR"},
    {Column::DvCode, false, "this radio has no D-STAR"},
};
constexpr size_t kValuesShown = 3;

const IgnoredColumn* Find(Column column) {
  for (const IgnoredColumn& c : kIgnored) {
    if (c.column == column) return &c;
  }
  return nullptr;
}

bool SameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

const std::vector<Column>& IgnoredColumns::Columns() {
  static const std::vector<Column> columns = [] {
    std::vector<Column> all;
    for (const IgnoredColumn& c : kIgnored) all.push_back(c.column);
    return all;
  }();
  return columns;
}

void IgnoredColumns::Count(int line, Column column, std::string_view value) {
  value = Trim(value);
  // What the radio does anyway: FM where a band is FM, chosen by the band.
  bool kept = value.empty() ||
              (column == Column::Mode && (SameWord(value, "FM") || SameWord(value, "Auto")));
  if (kept || !Find(column)) return;
  Tally& t = tallies_[int(column)];
  if (t.rows++ == 0) t.firstLine = line;
  std::string shown = PrintableText(value);
  // Case is ignored, so "am" and "AM" are one sample. Duplex values +, -, split and off on four
  // rows keep the first three and set more, which reads "+, -, split and more on 4 rows".
  auto same = [&](const std::string& v) { return SameWord(v, shown); };
  if (std::find_if(t.values.begin(), t.values.end(), same) != t.values.end()) return;
  if (t.values.size() < kValuesShown) {
    t.values.push_back(shown);
  } else {
    t.more = true;
  }
}

void IgnoredColumns::AddNotes(ProblemList& problems) const {
  for (const IgnoredColumn& c : kIgnored) {
    const Tally& t = tallies_[int(c.column)];
    if (t.rows == 0) continue;
    // kColumns is indexed by the enum value, as tallies_ is, so its entries have to stand in the
    // enum's order.
    std::string text = kColumns[int(c.column)].header;
    if (c.valuesShown) {
      for (size_t k = 0; k < t.values.size(); ++k) text += (k ? ", " : " ") + t.values[k];
      if (t.more) text += " and more";
    }
    text += " on " + std::to_string(t.rows) + (t.rows == 1 ? " row: " : " rows: ") + c.why;
    problems.AddNote(t.firstLine, Severity::Warning, text);
  }
}

}  // namespace csv
