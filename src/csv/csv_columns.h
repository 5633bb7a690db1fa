// The columns of a channel list in CSV, declared once for the writer and the reader: the
// 18 of the generic radio-programming CSV first, in its order, then our own.
#pragma once
#include <string_view>

namespace csv {

enum class Column {
  Location,
  Name,
  Frequency,
  Duplex,
  Offset,
  Tone,
  RToneFreq,
  CToneFreq,
  DtcsCode,
  DtcsPolarity,
  Mode,
  TStep,
  Skip,
  Comment,
  UrCall,
  Rpt1Call,
  Rpt2Call,
  DvCode,
  Bank,
  BankLabel,
  BankEnabled,
  Secure,
  Priority,
};
constexpr int kColumnCount = 23;

struct ColumnSpec {
  Column column;
  const char* header;
  // What an export always writes in a column this radio has no use for (tones, offsets,
  // D-STAR); nullptr for a column that carries the channel's own data.
  const char* fixed;
};
extern const ColumnSpec kColumns[kColumnCount];

// The column a header cell names (blanks around it and letter case do not count), or
// -1 for one we do not know.
int FindColumn(std::string_view header);

}  // namespace csv
