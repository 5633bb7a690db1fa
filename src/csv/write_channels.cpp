// The export: one row per channel that holds a frequency.
#include <cstdio>
#include <cstdlib>

#include "csv/channel_rows.h"
#include "csv/csv_columns.h"
#include "csv/csv_text.h"
#include "radio/freq_plan.h"

namespace csv {

namespace {

bool Foreign(const char label[16]) {
  for (int k = 0; k < 16; ++k) {
    auto c = static_cast<unsigned char>(label[k]);
    if (c < 0x20 || c > 0x7E) return true;
  }
  return false;
}

// Unprintable bytes become '?' before trimming, and only trailing blanks go: leading and inner
// ones stay, and an all-blank label gives an empty string.
std::string LabelText(const char label[16]) {
  std::string s(label, 16);
  for (char& c : s) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '?';
  }
  size_t end = s.find_last_not_of(' ');
  return end == std::string::npos ? "" : s.substr(0, end + 1);
}

// Megahertz with six decimals: 1465200 is 146.520000.
std::string Megahertz(int32_t freq) {
  // Widened before llabs so that even the lowest int32_t has a magnitude. The sign is written
  // apart, since -5000 / 10000 is 0 and would lose it.
  long long units = std::llabs(static_cast<long long>(freq));
  char text[32];
  // A unit is 100 Hz: 1465200 gives 146 and a remainder of 5200, times 100 for six digits.
  std::snprintf(text, sizeof text, "%s%lld.%06lld", freq < 0 ? "-" : "", units / 10000,
                units % 10000 * 100);
  return text;
}

// The band's step in kHz with two decimals: 50 is 5.00, 125 is 12.50.
std::string StepKilohertz(int32_t freq) {
  int row = zq::FindBand(freq);
  // A frequency in no band takes the step of the table's last row.
  uint16_t step = zq::BandTable[row < 0 ? zq::BAND_ROWS - 1 : row].step;
  char text[16];
  std::snprintf(text, sizeof text, "%d.%02d", step / 10, step % 10 * 10);
  return text;
}

// The cell for channel index i, 0 to 99; a column with fixed text never looks at the record.
std::string Field(const ColumnSpec& col, const zq::MemoryRecord image[], int i) {
  if (col.fixed) return col.fixed;
  const zq::MemoryRecord& r = image[i];
  int bank = i / 10;
  uint8_t priority = image[zq::HEADER_RECORD].Flags;
  switch (col.column) {
    case Column::Location:
      return std::to_string(i + 1);
    case Column::Name:
      return LabelText(r.Label);
    case Column::Frequency:
      return Megahertz(zq::GetFreq(r));
    case Column::TStep:
      return StepKilohertz(zq::GetFreq(r));
    case Column::Skip:
      return (r.Flags & zq::FLAG_LOCKOUT) ? "S" : "";
    case Column::Bank:
      return std::to_string(bank + 1);
    case Column::BankLabel:
      return LabelText(image[zq::BANK_RECORD + bank].Label);
    case Column::BankEnabled:
      // Bit 0 of the header's marks stands for the first bank.
      return (zq::GetMarks(image[zq::HEADER_RECORD]) >> bank) & 1 ? "Y" : "N";
    case Column::Secure:
      return (r.Flags & zq::FLAG_SECURE) ? "Y" : "";
    case Column::Priority:
      // The header holds bank and channel, both from 1, in two half bytes: index 23 is bank 3,
      // channel 4, so 0x34. A zero matches no channel.
      return priority == (((bank + 1) << 4) | (i % 10 + 1)) ? "Y" : "";
    default:
      return "";
  }
}

}  // namespace

ForeignLabels FindForeignLabels(const zq::MemoryRecord image[zq::RECORD_COUNT]) {
  ForeignLabels found;
  bool exported[10] = {};
  for (int i = 0; i < 100; ++i) {
    if (!(image[i].Flags & zq::FLAG_HAS_FREQ)) continue;
    exported[i / 10] = true;
    if (Foreign(image[i].Label)) found.channels.push_back(i);
  }
  for (int b = 0; b < 10; ++b) {
    if (exported[b] && Foreign(image[zq::BANK_RECORD + b].Label)) found.banks.push_back(b);
  }
  return found;
}

// Header and rows both follow kColumns, which keeps the cells under their headings. Channels
// without a frequency are left out, but Location still gives the place in memory, so its numbers
// may have gaps.
std::string WriteChannels(const zq::MemoryRecord image[zq::RECORD_COUNT]) {
  std::vector<std::string> fields;
  for (const ColumnSpec& col : kColumns) fields.push_back(col.header);
  std::string text = RecordLine(fields);
  for (int i = 0; i < 100; ++i) {
    if (!(image[i].Flags & zq::FLAG_HAS_FREQ)) continue;
    fields.clear();
    for (const ColumnSpec& col : kColumns) fields.push_back(Field(col, image, i));
    text += RecordLine(fields);
  }
  return text;
}

}  // namespace csv
