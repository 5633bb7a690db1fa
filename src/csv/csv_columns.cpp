/*
 * Ties CSV header names to column identifiers through one table, which FindColumn searches in
 * order, ignoring case and outer blanks.
 */
#include "csv/csv_columns.h"

#include <cctype>

namespace csv {

// Fewer rows than kColumnCount would leave null headers, which FindColumn cannot turn into a
// string_view.
const ColumnSpec kColumns[kColumnCount] = {
    {Column::Location, "Location", nullptr},
    {Column::Name, "Name", nullptr},
    {Column::Frequency, "Frequency", nullptr},
    {Column::Duplex, "Duplex", ""},
    {Column::Offset, "Offset", "0.000000"},
    {Column::Tone, "Tone", ""},
    {Column::RToneFreq, "rToneFreq", "88.5"},
    {Column::CToneFreq, "cToneFreq", "88.5"},
    {Column::DtcsCode, "DtcsCode", "023"},
    {Column::DtcsPolarity, "DtcsPolarity", "NN"},
    {Column::Mode, "Mode", "Auto"},
    {Column::TStep, "TStep", nullptr},
    {Column::Skip, "Skip", nullptr},
    {Column::Comment, "Comment", ""},
    {Column::UrCall, "URCALL", ""},
    {Column::Rpt1Call, "RPT1CALL", ""},
    {Column::Rpt2Call, "RPT2CALL", ""},
    {Column::DvCode, "DVCODE", ""},
    {Column::Bank, "Bank", nullptr},
    {Column::BankLabel, "BankLabel", nullptr},
    {Column::BankEnabled, "BankEnabled", nullptr},
    {Column::Secure, "Secure", nullptr},
    {Column::Priority, "Priority", nullptr},
};

// Returns the index in kColumns, not the position in the file, or -1 when no name matches.
int FindColumn(std::string_view header) {
  while (!header.empty() && (header.front() == ' ' || header.front() == '\t')) {
    header.remove_prefix(1);
  }
  while (!header.empty() && (header.back() == ' ' || header.back() == '\t')) {
    header.remove_suffix(1);
  }
  for (int i = 0; i < kColumnCount; ++i) {
    std::string_view name = kColumns[i].header;
    // Equal lengths keep "Bank" from matching "BankLabel" and keep header[k] in range.
    if (name.size() != header.size()) continue;
    bool same = true;
    for (size_t k = 0; k < name.size() && same; ++k) {
      // tolower is undefined for negative values other than EOF, which a plain char above 127 can
      // be.
      same = std::tolower(static_cast<unsigned char>(name[k])) ==
             std::tolower(static_cast<unsigned char>(header[k]));
    }
    if (same) return i;
  }
  return -1;
}

}  // namespace csv
