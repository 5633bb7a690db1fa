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
  RowReader(const Record& record, const int (&index)[kColumnCount], bool spaced)
      : record_(record), index_(index), spaced_(spaced) {}
  bool Has(Column c) const { return index_[int(c)] >= 0; }
  // The field, "" when the column is not there. In a file written with a blank after
  // each comma, that blank belongs to the comma.
  std::string_view Get(Column c) const {
    int k = index_[int(c)];
    if (k < 0 || size_t(k) >= record_.fields.size()) return {};
    std::string_view field = record_.fields[size_t(k)];
    if (spaced_ && k > 0 && !field.empty() && field.front() == ' ') field.remove_prefix(1);
    return field;
  }

 private:
  const Record& record_;
  const int (&index_)[kColumnCount];
  bool spaced_;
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

// The row CHIRP writes at Location 0 when its radio has no memory 0: no name, 146.01
// MHz, nothing of ours; passed over, or it would move every channel up by one.
bool DefaultRowAtZero(const RowReader& row) {
  std::string_view freq = Trim(row.Get(Column::Frequency));
  if (freq.substr(0, 6) != "146.01" || freq.find_first_not_of('0', 6) != std::string_view::npos) {
    return false;
  }
  for (Column c : {Column::Name, Column::Skip, Column::Comment, Column::BankLabel,
                   Column::BankEnabled, Column::Secure, Column::Priority}) {
    if (!Trim(row.Get(c)).empty()) return false;
  }
  return true;
}

bool LocationZero(const RowReader& row) {
  int location = -1;
  return row.Has(Column::Location) && ReadNumber(row.Get(Column::Location), location) &&
         location == 0;
}

// The fields up to the last one the header names: a row must give them all.
size_t NamedFields(const Record& header) {
  size_t named = header.fields.size();
  while (named > 0 && Trim(header.fields[named - 1]).empty()) --named;
  return named;
}

// Whether the header was written with a blank after every comma ("Location, Name").
bool Spaced(const Record& header) {
  if (header.fields.size() < 2) return false;
  for (size_t k = 1; k < header.fields.size(); ++k) {
    if (header.fields[k].empty() || header.fields[k].front() != ' ') return false;
  }
  return true;
}

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// What the reading of the rows carries from one row to the next.
struct Reading {
  const Record& header;
  const int (&index)[kColumnCount];
  int at = 0;
  bool fromZero = false;
  size_t named = 0;
  int lineOf[100] = {};
  int priorityLine = 0;
  int next = 0;
};

// The fields of one row into ch, checked; a refusal says why it cannot be taken.
Refusal CheckRow(Reading& r, const Record& record, const RowReader& row, ChannelRow& ch,
                 std::vector<std::string>& notes, ReadResult& result) {
  // A value cut in two by an unquoted comma (146,52) would be read as another value.
  bool beyond = record.filledBeyond && r.header.count <= RecordReader::kMaxFields;
  for (size_t k = r.header.count; k < record.fields.size(); ++k) {
    beyond = beyond || !Trim(record.fields[k]).empty();
  }
  if (beyond) {
    int f = r.index[int(Column::Frequency)];
    bool comma = record.count == r.header.count + 1 && size_t(f) + 1 < record.fields.size() &&
                 AllDigits(Trim(record.fields[size_t(f)])) &&
                 AllDigits(Trim(record.fields[size_t(f) + 1]));
    return Refusal(comma ? Why::LongRowComma : Why::LongRow,
                   comma ? Trim(record.fields[size_t(f)]) : std::string_view())
        .Next(comma ? Trim(record.fields[size_t(f) + 1]) : std::string_view())
        .Count((long long)record.count)
        .Limit((long long)r.header.count);
  }
  if (record.count < r.named) {
    return Refusal(Why::ShortRow).Count((long long)record.count).Limit((long long)r.named);
  }
  if (r.at == 0) {
    int location = 0;
    std::string_view given = Trim(row.Get(Column::Location));
    int first = r.fromZero ? 0 : 1;
    if (!ReadNumber(given, location) || location < first || location > first + 99) {
      return Refusal(Why::NoChannel, given).Number(r.fromZero);
    }
    ch.record = location - first;
    if (int before = r.lineOf[ch.record]) {
      return Refusal(Why::LocationTwice).Number(location).Line(before);
    }
    r.lineOf[ch.record] = ch.line;  // a second row for it is refused even if this one is
    result.named[ch.record] = true;
    int bank = 0;
    std::string_view bankText = Trim(row.Get(Column::Bank));
    if (!bankText.empty() && (!ReadNumber(bankText, bank) || bank != ch.record / 10 + 1)) {
      return Refusal(Why::WrongBank, bankText).Number(location).Limit(ch.record / 10 + 1);
    }
    ch.clear = Trim(row.Get(Column::Frequency)).empty();
  } else {
    if (r.next > 100) return Refusal(Why::NoChannelLeft).Number(r.at);
    ch.record = r.next - 1;
    if (Trim(row.Get(Column::Frequency)).empty()) return Refusal(Why::NoFrequencyAt);
  }
  if (ch.clear) {
    if (!Trim(row.Get(Column::BankLabel)).empty() || !Trim(row.Get(Column::BankEnabled)).empty()) {
      notes.push_back("BankLabel and BankEnabled are not used on a row that clears its channel");
    }
    return {};
  }
  if (Refusal no = ReadFrequency(row.Get(Column::Frequency), ch.freq, notes)) return no;
  ch.hasLabel = row.Has(Column::Name);
  if (ch.hasLabel) {
    if (Refusal no = ReadLabel(row.Get(Column::Name), "name", ch.label, notes)) return no;
  }
  ch.hasLockout = row.Has(Column::Skip);
  std::string_view skip = Trim(row.Get(Column::Skip));
  if (!(skip.empty() || skip == "S" || skip == "s" || skip == "P" || skip == "p")) {
    return Refusal(Why::BadSkip, skip);
  }
  ch.lockout = !skip.empty();
  ch.hasSecure = row.Has(Column::Secure);
  if (!ReadYesNo(row.Get(Column::Secure), ch.secure)) {
    return Refusal(Why::BadYesNo, Trim(row.Get(Column::Secure))).What("Secure");
  }
  ch.hasPriority = row.Has(Column::Priority);
  if (!ReadYesNo(row.Get(Column::Priority), ch.priority)) {
    return Refusal(Why::BadYesNo, Trim(row.Get(Column::Priority))).What("Priority");
  }
  if (ch.priority && r.priorityLine) return Refusal(Why::PriorityTwice).Line(r.priorityLine);
  ch.hasBankEnabled = !Trim(row.Get(Column::BankEnabled)).empty();
  if (!ReadYesNo(row.Get(Column::BankEnabled), ch.bankEnabled)) {
    return Refusal(Why::BadYesNo, Trim(row.Get(Column::BankEnabled))).What("BankEnabled");
  }
  ch.hasBankLabel = row.Has(Column::BankLabel);
  if (ch.hasBankLabel) {
    if (Refusal no = ReadLabel(row.Get(Column::BankLabel), "bank label", ch.bankLabel, notes)) {
      return no;
    }
  }
  return {};
}

// The rows of text; zeroLine is the first row at Location 0 of a file numbered from 0,
// or 0 while none is known. Such a row found, the file is read again from its start.
ReadResult ReadFrom(std::string_view text, int at, size_t listed, int zeroLine) {
  ReadResult result;
  result.problems = ProblemList(listed);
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
  bool spaced = Spaced(header);
  Reading reading{header, index};
  reading.at = at;
  reading.next = at;
  reading.named = NamedFields(header);
  reading.fromZero = zeroLine != 0;

  int bankLabelLine[10] = {}, bankEnabledLine[10] = {};
  int firstAtLine = 0;
  IgnoredColumns ignored;
  Record record;
  std::vector<std::string> notes;
  while (reader.Next(record)) {
    RowReader row(record, index, spaced);
    if (!reading.fromZero && LocationZero(row)) {
      if (DefaultRowAtZero(row)) {
        result.problems.AddNote(record.line, Severity::Warning,
                                "passed over: Location 0 holds only the default row CHIRP "
                                "writes when its radio has no memory 0");
        continue;
      }
      // The file numbers its channels from 0, as most radios do: placed one channel up.
      if (at == 0) return ReadFrom(text, at, listed, record.line);
    }
    ChannelRow ch;
    ch.line = record.line;
    std::memset(ch.label, ' ', kLabelSize);
    std::memset(ch.bankLabel, ' ', kLabelSize);
    ++result.rowCount;
    notes.clear();
    if (Refusal no = CheckRow(reading, record, row, ch, notes, result)) {
      ++result.refusedCount;
      result.problems.Refuse(ch.line, no);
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
    if (ch.priority) reading.priorityLine = ch.line;
    if (!ch.clear) {
      for (Column c : IgnoredColumns::Columns()) ignored.Count(ch.line, c, row.Get(c));
    }
    if (at) {
      if (!firstAtLine) firstAtLine = ch.line;
      result.named[ch.record] = true;
      ++reading.next;
    }
    for (std::string& note : notes) {
      result.problems.Add(ch.line, Severity::Warning, std::move(note));
    }
    result.rows.push_back(ch);
  }
  if (reader.Error().line) {
    result.fileError = reader.Error().reason;
    result.fileErrorLine = reader.Error().line;
    return result;
  }
  if (reading.fromZero) {
    result.problems.AddNote(zeroLine, Severity::Warning,
                            "the Locations start at 0: placed from channel 1, Location 0 in "
                            "channel 1 (--at N places the rows in file order from channel N)");
  }
  int last = reading.next - 2;  // the record of the last row placed with --at
  if (at && firstAtLine && (at - 1) / 10 != last / 10) {
    result.problems.AddNote(firstAtLine, Severity::Warning,
                            "the rows run past bank " + std::to_string((at - 1) / 10 + 1) +
                                ": from channel " + std::to_string(at) + " to channel " +
                                std::to_string(last + 1) + " in bank " +
                                std::to_string(last / 10 + 1));
  }
  ignored.AddNotes(result.problems);
  return result;
}

}  // namespace

ReadResult ReadChannels(std::string_view text, int at, size_t listed) {
  return ReadFrom(text, at, listed, 0);
}

}  // namespace csv
