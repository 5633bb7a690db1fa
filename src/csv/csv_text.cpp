#include "csv/csv_text.h"

namespace csv {

std::string QuoteField(std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(field);
  std::string out = "\"";
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string RecordLine(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) line += ',';
    line += QuoteField(fields[i]);
  }
  return line + "\r\n";
}

RecordReader::RecordReader(std::string_view text) : text_(text) {
  if (text_.substr(0, 3) == "\xEF\xBB\xBF") text_.remove_prefix(3);
}

bool RecordReader::Next(Record& record) {
  while (at_ < text_.size() && error_.line == 0) {
    bool filled = ReadOne(record);
    if (error_.line) return false;
    if (filled) return true;
  }
  return false;
}

// One record into r; whether any of its fields holds more than blanks.
bool RecordReader::ReadOne(Record& r) {
  r.line = line_;
  r.fields.clear();
  r.count = 0;
  r.filledBeyond = false;
  bool filled = false;
  std::string field;
  bool quoted = false, inQuotes = false;
  auto endField = [&] {
    bool blank = field.find_first_not_of(" \t") == std::string::npos;
    filled = filled || !blank;
    if (r.count++ < kMaxFields) {
      r.fields.push_back(std::move(field));
    } else {
      r.filledBeyond = r.filledBeyond || !blank;
    }
    field.clear();
    quoted = false;
  };
  while (at_ < text_.size()) {
    char c = text_[at_++];
    if (inQuotes) {
      if (c == '"') {
        if (at_ < text_.size() && text_[at_] == '"') {
          field += '"';
          ++at_;
        } else {
          inQuotes = false;
        }
      } else {
        // A line end inside quotes belongs to the field; the count of lines goes on.
        if (c == '\n' || (c == '\r' && (at_ >= text_.size() || text_[at_] != '\n'))) ++line_;
        field += c;
      }
    } else if (c == '"' && !quoted && field.find_first_not_of(" \t") == std::string::npos) {
      // A field that opens with a quote (blanks before it ignored) is quoted.
      field.clear();
      quoted = inQuotes = true;
    } else if (c == ',') {
      endField();
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && at_ < text_.size() && text_[at_] == '\n') ++at_;
      ++line_;
      break;
    } else if (!(quoted && (c == ' ' || c == '\t'))) {
      field += c;  // text after a closing quote joins the field, as spreadsheets read it
    }
  }
  if (inQuotes) {
    error_ = {r.line, "a quoted field is not closed"};
    return false;
  }
  endField();
  return filled;
}

}  // namespace csv
