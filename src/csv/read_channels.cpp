// The import's reading: the header names the columns, each row is checked as the editor
// would check what is typed, and nothing is placed here. Rows are read one at a time and
// only what fits in 100 channels and a screenful of problems is kept.
#include <algorithm>
#include <cstring>
#include <string>

#include "csv/channel_rows.h"
#include "csv/csv_columns.h"
#include "csv/csv_text.h"
#include "csv/ignored_columns.h"
#include "csv/read_fields.h"

namespace csv {

namespace {

constexpr int kLabelSize = 16;

class RowReader {
 public:
  RowReader(const Record& record, const int (&index)[kColumnCount])
      : record_(record), index_(index) {}
  // Tells of the header, not of the row: when a row is too short to reach its Name column, Has is
  // true and Get gives "", so the label is read as blank instead of being left as the channel
  // holds it.
  bool Has(Column c) const { return index_[int(c)] >= 0; }
  // The field, "" when the row is shorter than the header or the column is not there.
  std::string_view Get(Column c) const {
    int k = index_[int(c)];
    return k >= 0 && size_t(k) < record_.fields.size() ? record_.fields[size_t(k)]
                                                       : std::string_view();
  }

 private:
  const Record& record_;
  const int (&index_)[kColumnCount];
};

const ChannelRow* FindLine(const std::vector<ChannelRow>& rows, int line) {
  for (const ChannelRow& r : rows) {
    if (line && r.line == line) return &r;
  }
  return nullptr;
}

std::string Line(int line) { return "line " + std::to_string(line); }

// Text a spreadsheet or editor saved in a form read here as something else.
std::string ForeignText(std::string_view text) {
  // A byte-order mark of either order, or a zero among the first two bytes, which is how ASCII
  // text looks in UTF-16 saved without a mark.
  bool utf16 = text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF" ||
               (text.size() >= 2 && (text[0] == 0 || text[1] == 0));
  return utf16 ? "UTF-16 is not read: save as UTF-8 or ASCII" : "";
}

// The header's columns into index; a column named twice is refused.
std::string ReadHeader(const Record& header, int (&index)[kColumnCount]) {
  std::fill(std::begin(index), std::end(index), -1);
  for (size_t k = 0; k < header.fields.size(); ++k) {
    int c = FindColumn(header.fields[k]);
    if (c < 0) continue;
    if (index[c] >= 0) {
      size_t first = size_t(index[c]);
      return "the header line names " + std::string(kColumns[c].header) + " twice: column " +
             std::to_string(first + 1) + " " + Shown(Trim(header.fields[first])) + " and column " +
             std::to_string(k + 1) + " " + Shown(Trim(header.fields[k]));
    }
    index[c] = int(k);
  }
  if (index[int(Column::Frequency)] < 0) {
    bool semicolons = false;
    for (const std::string& f : header.fields) semicolons = semicolons || f.find(';') != f.npos;
    return semicolons ? "no Frequency column in the header line; its fields are parted by ';': "
                        "save the file with ',' between the fields"
                      : "no Frequency column in the header line";
  }
  return "";
}

// Whether some row's Location is 0: the file numbers its channels from 0, as most radios
// do, and is placed one channel up. line gets the first such row.
bool NumberedFromZero(std::string_view text, const int (&index)[kColumnCount], int& line) {
  // A reader of its own, so the main pass still starts at the top. The scan stops at the first 0;
  // a quote left open before that just ends it, and the main pass meets the same error and reports
  // it.
  RecordReader reader(text);
  Record record;
  reader.Next(record);  // the header
  while (reader.Next(record)) {
    int location = -1;
    if (ReadNumber(RowReader(record, index).Get(Column::Location), location) && location == 0) {
      line = record.line;
      return true;
    }
  }
  return false;
}

}  // namespace

// With at 0 the rows go by their Location; with at N, from 1 up, they go in file order from
// channel N. An error of the whole file sets fileError and returns, while a fault in one row is
// thrown as a Refusal, caught in the loop, and costs only that row.
ReadResult ReadChannels(std::string_view text, int at) {
  ReadResult result;
  result.fileError = ForeignText(text);
  if (!result.fileError.empty()) return result;
  // A DOS end-of-file mark after the last line is no row.
  while (!text.empty() && text.back() == '\x1A') text.remove_suffix(1);

  RecordReader reader(text);
  Record header;
  if (!reader.Next(header)) {
    result.fileError = reader.Error().line ? reader.Error().reason : "empty: no header line";
    result.fileErrorLine = reader.Error().line;
    return result;
  }
  int index[kColumnCount];
  result.fileError = ReadHeader(header, index);
  if (!result.fileError.empty()) {
    result.fileErrorLine = header.line;
    return result;
  }
  if (at == 0 && index[int(Column::Location)] < 0) {
    result.fileError = "no Location column in the header line (--at N places the rows)";
    result.fileErrorLine = header.line;
    return result;
  }
  int zeroLine = 0;
  // Settled before any row is placed, because a single 0 shifts the whole file: Location 5 becomes
  // record 5 (channel 6) if some row says 0, and record 4 (channel 5) if none does.
  bool fromZero = at == 0 && NumberedFromZero(text, index, zeroLine);

  // These hold the line that claimed a channel, the priority or a bank's setting; 0 means still
  // free, as lines count from 1.
  int lineOf[100] = {};
  int priorityLine = 0;
  int bankLabelLine[10] = {}, bankEnabledLine[10] = {};
  int next = at;
  IgnoredColumns ignored;
  Record record;
  while (reader.Next(record)) {
    RowReader row(record, index);
    ChannelRow ch;
    ch.line = record.line;
    std::memset(ch.label, ' ', kLabelSize);
    std::memset(ch.bankLabel, ' ', kLabelSize);
    ++result.rowCount;
    // Warnings wait here until the row is accepted, so a refused row reports its refusal alone.
    std::vector<std::string> notes;
    try {
      // A value cut in two by an unquoted comma (146,52) would be read as another value.
      bool beyond = record.filledBeyond && header.count <= RecordReader::kMaxFields;
      // Blank cells past the header's end pass; one with text refuses the row. Under
      // Location,Frequency,Name the row 3,146,52,Home has four fields, and Home at k = 3 gives the
      // stray comma away.
      for (size_t k = header.count; k < record.fields.size(); ++k) {
        beyond = beyond || !Trim(record.fields[k]).empty();
      }
      if (beyond) {
        throw Refusal{"holds " + std::to_string(record.count) +
                      " fields where the header line names " + std::to_string(header.count) +
                      " (a comma inside a value needs quotes)"};
      }
      if (at == 0) {
        int location = 0;
        std::string_view given = row.Get(Column::Location);
        int first = fromZero ? 0 : 1;
        if (!ReadNumber(given, location) || location < first || location > first + 99) {
          throw Refusal{"location " + Shown(Trim(given)) + " is no channel (" +
                        (fromZero ? "0 to 99 in a file numbered from 0" : "1 to 100") +
                        "; --at N places rows in file order)"};
        }
        ch.record = location - first;
        if (lineOf[ch.record]) {
          throw Refusal{"location " + std::to_string(location) + " is already given on " +
                        Line(lineOf[ch.record])};
        }
        lineOf[ch.record] = ch.line;  // a second row for it is refused even if this one is
        // Set before the remaining checks: with replace, PlaceChannels clears the channels not
        // named, so a row refused further down leaves its channel as it was instead of emptying
        // it.
        result.named[ch.record] = true;
        int bank = 0;
        std::string_view bankText = Trim(row.Get(Column::Bank));
        // A blank Bank passes. Otherwise it has to agree with the channel: Location 37 counted
        // from 1 is record 36, which is in bank 4.
        if (!bankText.empty() && (!ReadNumber(bankText, bank) || bank != ch.record / 10 + 1)) {
          throw Refusal{"bank " + Shown(bankText) + " does not hold location " +
                        std::to_string(location) + " (bank " + std::to_string(ch.record / 10 + 1) +
                        " does)"};
        }
        ch.clear = Trim(row.Get(Column::Frequency)).empty();
      } else {
        if (next > 100)
          throw Refusal{"no channel left after 100 (--at " + std::to_string(at) + ")"};
        ch.record = next - 1;
        if (Trim(row.Get(Column::Frequency)).empty()) {
          throw Refusal{"no frequency (a row clears a channel by its Location, not with --at)"};
        }
      }
      if (!ch.clear) {
        ch.freq = ReadFrequency(row.Get(Column::Frequency), notes);
        ch.hasLabel = row.Has(Column::Name);
        if (ch.hasLabel) ReadLabel(row.Get(Column::Name), "name", ch.label, notes);
        ch.hasLockout = row.Has(Column::Skip);
        std::string_view skip = Trim(row.Get(Column::Skip));
        if (!(skip.empty() || skip == "S" || skip == "s" || skip == "P" || skip == "p")) {
          throw Refusal{"Skip " + Shown(skip) + " is none of S, P or empty"};
        }
        // S and P alike lock the channel out. An empty cell under a Skip column unlocks it, since
        // hasLockout is then true.
        ch.lockout = !skip.empty();
        ch.hasSecure = row.Has(Column::Secure);
        if (!ReadYesNo(row.Get(Column::Secure), ch.secure)) {
          throw Refusal{"Secure " + Shown(Trim(row.Get(Column::Secure))) +
                        " is none of Y, N or empty"};
        }
        ch.hasPriority = row.Has(Column::Priority);
        if (!ReadYesNo(row.Get(Column::Priority), ch.priority)) {
          throw Refusal{"Priority " + Shown(Trim(row.Get(Column::Priority))) +
                        " is none of Y, N or empty"};
        }
        // priorityLine is set only once a row is accepted, so a refused Priority row leaves the
        // place open for a later one, unlike a Location, which stays taken.
        if (ch.priority && priorityLine) {
          throw Refusal{"the priority channel is already given on " + Line(priorityLine)};
        }
        // Judged by the cell, where the other settings go by the column: a blank BankEnabled
        // leaves the choice to PlaceChannels, which enables the bank when an empty channel gets a
        // frequency.
        ch.hasBankEnabled = !Trim(row.Get(Column::BankEnabled)).empty();
        if (!ReadYesNo(row.Get(Column::BankEnabled), ch.bankEnabled)) {
          throw Refusal{"BankEnabled " + Shown(Trim(row.Get(Column::BankEnabled))) +
                        " is none of Y, N or empty"};
        }
        ch.hasBankLabel = row.Has(Column::BankLabel);
        if (ch.hasBankLabel) {
          ReadLabel(row.Get(Column::BankLabel), "bank label", ch.bankLabel, notes);
        }
      }
    } catch (const Refusal& r) {
      ++result.refusedCount;
      result.problems.Add(ch.line, Severity::Refusal, r.reason);
      continue;
    }

    // Accepted: the first row of a bank that names its label or enable decides it.
    int bank = ch.record / 10;
    if (ch.hasBankLabel) {
      const ChannelRow* first = FindLine(result.rows, bankLabelLine[bank]);
      if (!first) {
        bankLabelLine[bank] = ch.line;
      } else if (std::memcmp(first->bankLabel, ch.bankLabel, kLabelSize) != 0) {
        notes.push_back("bank " + std::to_string(bank + 1) + " has its label from " +
                        Line(first->line) + "; this one is not used");
        // PlaceChannels writes the labels row by row, so a later, different one would win; with
        // the first row's copied in, they all write the same.
        std::memcpy(ch.bankLabel, first->bankLabel, kLabelSize);
      }
    }
    if (ch.hasBankEnabled) {
      const ChannelRow* first = FindLine(result.rows, bankEnabledLine[bank]);
      if (!first) {
        bankEnabledLine[bank] = ch.line;
      } else if (first->bankEnabled != ch.bankEnabled) {
        notes.push_back("bank " + std::to_string(bank + 1) + " is enabled or not by " +
                        Line(first->line) + "; this one is not used");
        ch.bankEnabled = first->bankEnabled;
      }
    }
    if (ch.priority) priorityLine = ch.line;
    if (!ch.clear) {
      for (Column c : IgnoredColumns::Columns()) ignored.Count(ch.line, c, row.Get(c));
    }
    // Only an accepted row uses up a channel here: of three rows placed from 10 with the second
    // refused, the first goes to 10 and the third to 11.
    if (at) {
      result.named[ch.record] = true;
      ++next;
    }
    for (std::string& note : notes) {
      result.problems.Add(ch.line, Severity::Warning, std::move(note));
    }
    result.rows.push_back(ch);
  }
  // The loop ends alike at the end of the text and at an open quote. After an open quote
  // result.rows still holds the rows read before it, so fileError has to be looked at before they
  // are used.
  if (reader.Error().line) {
    result.fileError = reader.Error().reason;
    result.fileErrorLine = reader.Error().line;
    return result;
  }
  if (fromZero) {
    result.problems.AddNote(zeroLine, Severity::Warning,
                            "the Locations start at 0: placed from channel 1, Location 0 in "
                            "channel 1 (--at N places the rows in file order from channel N)");
  }
  ignored.AddNotes(result.problems);
  return result;
}

}  // namespace csv
