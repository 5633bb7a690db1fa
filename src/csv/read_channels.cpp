// The import's reading: the header names the columns, each row is checked as the editor
// would check what is typed, and nothing is placed here.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "csv/channel_rows.h"
#include "csv/csv_columns.h"
#include "csv/csv_text.h"
#include "radio/freq_plan.h"

namespace csv {

namespace {

constexpr int kLabelSize = 16;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A value for a message: quoted, short, nothing raw.
std::string Shown(std::string_view s) {
  std::string out = "'";
  for (size_t i = 0; i < s.size() && i < 40; ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    out += c >= 0x20 && c < 0x7F ? char(c) : '?';
  }
  return out + (s.size() > 40 ? "...'" : "'");
}

bool ReadNumber(std::string_view s, int& value) {
  s = Trim(s);
  if (s.empty() || s.size() > 6) return false;
  value = 0;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

// "", "Y" or "N" in any case; false for anything else.
bool ReadYesNo(std::string_view s, bool& yes, bool* given = nullptr) {
  s = Trim(s);
  if (given) *given = !s.empty();
  if (s.empty() || s == "N" || s == "n") {
    yes = false;
    return true;
  }
  yes = s == "Y" || s == "y";
  return yes;
}

struct Refusal {
  std::string reason;
};

class RowReader {
 public:
  RowReader(const Record& record, const int (&index)[kColumnCount])
      : record_(record), index_(index) {}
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

// A label as the radio holds it: 7-bit printable characters, cut to 16 with a warning.
void ReadLabel(std::string_view text, const char* what, char label[kLabelSize],
               std::vector<std::string>& notes) {
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u > 0x7E) {
      throw Refusal{std::string("the ") + what + " " + Shown(text) +
                    " holds a character the radio cannot hold (its labels are 7-bit text)"};
    }
  }
  std::memset(label, ' ', kLabelSize);
  if (!text.empty()) std::memcpy(label, text.data(), std::min<size_t>(text.size(), kLabelSize));
  if (text.size() > kLabelSize) {
    notes.push_back(std::string("the ") + what + " is cut to 16 characters: '" +
                    std::string(label, kLabelSize) + "'");
  }
}

std::string Mhz(int32_t freq) {
  char text[24];
  std::snprintf(text, sizeof text, "%ld.%04ld", long(freq / 10000), long(freq % 10000));
  return text;
}

// The editor steps a value just below a valid band's upper limit up to the limit itself
// (54.0025 is stored as 54.0050), a value it refuses when typed as such. Such a value
// is taken back as it was exported: it is exactly what typing 100 Hz less stores.
bool StoredByRounding(const std::string& typed, int32_t& freq) {
  size_t dot = typed.find('.');
  std::string whole = typed.substr(0, dot), fraction = typed.substr(dot + 1);
  if (whole.size() > 6) return false;
  fraction.resize(4, '0');
  long value = std::stol(whole) * 10000 + std::stol(fraction.substr(0, 4));
  char below[24];
  std::snprintf(below, sizeof below, "%ld.%04ld", (value - 1) / 10000, (value - 1) % 10000);
  int32_t stored = 0;
  if (value < 1 || !zq::ParseFreqText(below, &stored) || stored != value) return false;
  freq = stored;
  return true;
}

// Megahertz with up to six decimals, taken as the editor takes a typed frequency.
int32_t ReadFrequency(std::string_view field, std::vector<std::string>& notes) {
  std::string_view s = Trim(field);
  if (s.empty()) throw Refusal{"no frequency"};
  size_t dot = s.find('.');
  std::string_view whole = s.substr(0, dot);
  std::string_view fraction = dot == std::string_view::npos ? "" : s.substr(dot + 1);
  auto digits = [](std::string_view d) {
    for (char c : d) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
  };
  if (whole.empty() || !digits(whole) || !digits(fraction)) {
    throw Refusal{Shown(s) + " is no frequency in MHz"};
  }
  if (fraction.size() > 6) throw Refusal{Shown(s) + " has more than six decimals"};
  // The editor reads "146.52" as 146.5200 MHz; a whole number needs its point.
  std::string typed(s);
  if (dot == std::string_view::npos) typed += ".0";
  int32_t freq = 0;
  if (!zq::ParseFreqText(typed.c_str(), &freq) && !StoredByRounding(typed, freq)) {
    throw Refusal{Shown(s) + " MHz is outside the radio's bands"};
  }
  // In Hz, to tell a frequency that had to be moved onto the band's step.
  std::string six(fraction);
  six.resize(6, '0');
  long long hz = 0;
  for (char c : whole.substr(whole.size() > 7 ? whole.size() - 7 : 0)) hz = hz * 10 + (c - '0');
  hz = hz * 1000000 + std::stoll(six);
  if (hz != static_cast<long long>(freq) * 100) {
    int row = zq::FindBand(freq);
    uint16_t step = zq::BandTable[row < 0 ? zq::BAND_ROWS - 1 : row].step;
    notes.push_back(Shown(s) + " MHz is off the band's " + std::to_string(step / 10) +
                    (step % 10 ? "." + std::to_string(step % 10) : "") + " kHz step: taken as " +
                    Mhz(freq));
  }
  return freq;
}

const ChannelRow* FindLine(const std::vector<ChannelRow>& rows, int line) {
  for (const ChannelRow& r : rows) {
    if (line && r.line == line) return &r;
  }
  return nullptr;
}

}  // namespace

ReadResult ReadChannels(std::string_view text, int at) {
  ReadResult result;
  std::vector<Record> records;
  TextError error;
  if (!SplitRecords(text, records, error)) {
    result.fileError = "LINE " + std::to_string(error.line) + ": " + error.reason;
    return result;
  }
  if (records.empty()) {
    result.fileError = "empty: no header line";
    return result;
  }
  int index[kColumnCount];
  std::fill(std::begin(index), std::end(index), -1);
  const Record& header = records[0];
  for (size_t k = 0; k < header.fields.size(); ++k) {
    int c = FindColumn(header.fields[k]);
    if (c >= 0 && index[c] < 0) index[c] = int(k);
  }
  if (index[int(Column::Frequency)] < 0) {
    result.fileError = "no Frequency column in the header line";
    return result;
  }
  if (at == 0 && index[int(Column::Location)] < 0) {
    result.fileError = "no Location column in the header line (--at N places the rows)";
    return result;
  }

  int lineOf[100] = {};
  int priorityLine = 0;
  int bankLabelLine[10] = {}, bankEnabledLine[10] = {};
  int next = at;
  for (size_t n = 1; n < records.size(); ++n) {
    RowReader row(records[n], index);
    ChannelRow ch;
    ch.line = records[n].line;
    std::vector<std::string> notes;
    try {
      // A value cut in two by an unquoted comma (146,52) would be read as another value.
      for (size_t k = header.fields.size(); k < records[n].fields.size(); ++k) {
        if (!Trim(records[n].fields[k]).empty()) {
          throw Refusal{"holds " + std::to_string(records[n].fields.size()) +
                        " fields where the header line names " +
                        std::to_string(header.fields.size()) +
                        " (a comma inside a value needs quotes)"};
        }
      }
      if (at == 0) {
        int location = 0;
        std::string_view given = row.Get(Column::Location);
        if (!ReadNumber(given, location) || location < 1 || location > 100) {
          throw Refusal{"location " + Shown(Trim(given)) +
                        " is no channel (1 to 100; --at N places rows in file order)"};
        }
        if (lineOf[location - 1]) {
          throw Refusal{"location " + std::to_string(location) + " is already given on LINE " +
                        std::to_string(lineOf[location - 1])};
        }
        ch.record = location - 1;
        lineOf[ch.record] = ch.line;  // a second row for it is refused even if this one is
        int bank = 0;
        std::string_view bankText = Trim(row.Get(Column::Bank));
        if (!bankText.empty() && (!ReadNumber(bankText, bank) || bank != ch.record / 10 + 1)) {
          throw Refusal{"bank " + Shown(bankText) + " does not hold location " +
                        std::to_string(location) + " (bank " + std::to_string(ch.record / 10 + 1) +
                        " does)"};
        }
      } else {
        if (next > 100)
          throw Refusal{"no channel left after 100 (--at " + std::to_string(at) + ")"};
        ch.record = next - 1;
      }
      ch.freq = ReadFrequency(row.Get(Column::Frequency), notes);
      ReadLabel(row.Get(Column::Name), "name", ch.label, notes);
      std::string_view skip = Trim(row.Get(Column::Skip));
      if (!(skip.empty() || skip == "S" || skip == "s" || skip == "P" || skip == "p")) {
        throw Refusal{"Skip " + Shown(skip) + " is none of S, P or empty"};
      }
      ch.lockout = !skip.empty();
      if (!ReadYesNo(row.Get(Column::Secure), ch.secure)) {
        throw Refusal{"Secure " + Shown(Trim(row.Get(Column::Secure))) +
                      " is none of Y, N or empty"};
      }
      if (!ReadYesNo(row.Get(Column::Priority), ch.priority)) {
        throw Refusal{"Priority " + Shown(Trim(row.Get(Column::Priority))) +
                      " is none of Y, N or empty"};
      }
      if (ch.priority && priorityLine) {
        throw Refusal{"the priority channel is already given on LINE " +
                      std::to_string(priorityLine)};
      }
      if (!ReadYesNo(row.Get(Column::BankEnabled), ch.bankEnabled, &ch.hasBankEnabled)) {
        throw Refusal{"BankEnabled " + Shown(Trim(row.Get(Column::BankEnabled))) +
                      " is none of Y, N or empty"};
      }
      ch.hasBankLabel = row.Has(Column::BankLabel);
      if (ch.hasBankLabel) ReadLabel(row.Get(Column::BankLabel), "bank label", ch.bankLabel, notes);
    } catch (const Refusal& r) {
      result.refused.push_back({ch.line, r.reason});
      continue;
    }

    // Accepted: the first row of a bank that names its label or enable decides it.
    int bank = ch.record / 10;
    if (ch.hasBankLabel) {
      const ChannelRow* first = FindLine(result.rows, bankLabelLine[bank]);
      if (!first) {
        bankLabelLine[bank] = ch.line;
      } else if (std::memcmp(first->bankLabel, ch.bankLabel, kLabelSize) != 0) {
        notes.push_back("bank " + std::to_string(bank + 1) + " has its label from LINE " +
                        std::to_string(first->line) + "; this one is not used");
        std::memcpy(ch.bankLabel, first->bankLabel, kLabelSize);
      }
    }
    if (ch.hasBankEnabled) {
      const ChannelRow* first = FindLine(result.rows, bankEnabledLine[bank]);
      if (!first) {
        bankEnabledLine[bank] = ch.line;
      } else if (first->bankEnabled != ch.bankEnabled) {
        notes.push_back("bank " + std::to_string(bank + 1) + " is enabled or not by LINE " +
                        std::to_string(first->line) + "; this one is not used");
        ch.bankEnabled = first->bankEnabled;
      }
    }
    if (ch.priority) priorityLine = ch.line;
    if (at) ++next;
    for (std::string& note : notes) result.warnings.push_back({ch.line, std::move(note)});
    result.rows.push_back(ch);
  }
  return result;
}

}  // namespace csv
