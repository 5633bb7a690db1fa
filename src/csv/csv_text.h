// CSV as text: fields quoted only when they must be, records split from text that may
// carry a byte-order mark, CR LF, LF or CR line ends and quoted fields over several lines.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace csv {

// The field as written: in double quotes, inner quotes doubled, when it holds a comma,
// a double quote, CR or LF; otherwise as it is.
std::string QuoteField(std::string_view field);
// The fields joined by commas, ending in CR LF.
std::string RecordLine(const std::vector<std::string>& fields);

struct Record {
  int line;  // the line it starts on, counted from 1
  std::vector<std::string> fields;
};

// Splits text into records; blank lines are no records. Returns false, with the line
// and reason in error, for a quote left open at the end.
struct TextError {
  int line = 0;
  std::string reason;
};
bool SplitRecords(std::string_view text, std::vector<Record>& records, TextError& error);

}  // namespace csv
