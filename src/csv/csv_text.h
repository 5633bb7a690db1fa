// CSV as text: fields quoted only when they must be, records read one at a time from text
// that may carry a byte-order mark, CR LF, LF or CR line ends and quoted fields over
// several lines.
#pragma once
#include <cstddef>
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
  int line = 0;  // the line it starts on, counted from 1
  // The first kMaxFields fields; of any further ones only their number and whether one
  // holds anything, so a line of a million commas takes no more room than a short one.
  std::vector<std::string> fields;
  size_t count = 0;  // fields in all
  bool filledBeyond = false;
};

struct TextError {
  int line = 0;
  std::string reason;
};

// Reads the records of text in order. Records whose every field is blank (an empty
// line, a spreadsheet's ",,,," leftovers) are passed over.
class RecordReader {
 public:
  static constexpr size_t kMaxFields = 256;
  explicit RecordReader(std::string_view text);
  // The next record; false at the end, or at a quote left open (Error() says where).
  bool Next(Record& record);
  const TextError& Error() const { return error_; }

 private:
  bool ReadOne(Record& record);
  std::string_view text_;
  size_t at_ = 0;
  int line_ = 1;
  TextError error_;
};

}  // namespace csv
