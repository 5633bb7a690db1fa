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

bool SplitRecords(std::string_view text, std::vector<Record>& records, TextError& error) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int line = 1;
  size_t i = 0;
  while (i < text.size()) {
    Record r{line, {}};
    std::string field;
    bool quoted = false, inQuotes = false, ended = false;
    while (!ended) {
      if (i >= text.size()) {
        if (inQuotes) {
          error = {r.line, "a quoted field is not closed"};
          return false;
        }
        ended = true;
        break;
      }
      char c = text[i++];
      if (inQuotes) {
        if (c == '"') {
          if (i < text.size() && text[i] == '"') {
            field += '"';
            ++i;
          } else {
            inQuotes = false;
          }
        } else {
          // A line end inside quotes belongs to the field; the count of lines goes on.
          if (c == '\n' || (c == '\r' && (i >= text.size() || text[i] != '\n'))) ++line;
          field += c;
        }
      } else if (c == '"' && !quoted && field.find_first_not_of(" \t") == std::string::npos) {
        // A field that opens with a quote (blanks before it ignored) is quoted.
        field.clear();
        quoted = inQuotes = true;
      } else if (c == ',') {
        r.fields.push_back(std::move(field));
        field.clear();
        quoted = false;
      } else if (c == '\r' || c == '\n') {
        if (c == '\r' && i < text.size() && text[i] == '\n') ++i;
        ++line;
        ended = true;
      } else if (!(quoted && (c == ' ' || c == '\t'))) {
        field += c;  // text after a closing quote joins the field, as spreadsheets read it
      }
    }
    r.fields.push_back(std::move(field));
    bool blank = r.fields.size() == 1 && !quoted &&
                 r.fields[0].find_first_not_of(" \t") == std::string::npos;
    if (!blank) records.push_back(std::move(r));
  }
  return true;
}

}  // namespace csv
