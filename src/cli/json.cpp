/*
 * Builds JSON by appending to strings, in two layers. The string writers quote and escape raw
 * text, either UTF-8 or a memory's code page bytes, while the object, array and document writers
 * only join values that are JSON already. A raw string passed as a value would therefore go out
 * unquoted.
 */
#include "cli/json.h"

#include <cstdio>

#include "pc/cp437.h"

namespace cli {

namespace {
void Escape(std::string& out, char32_t c) {
  switch (c) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\t':
      out += "\\t";
      return;
  }
  char text[8];
  std::snprintf(text, sizeof text, "\\u%04x", unsigned(c));
  out += text;
}

bool NeedsEscape(char32_t c) { return c < 0x20 || c == 0x7F || c == '"' || c == '\\'; }
}  // namespace

std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  // The step is the length DecodeUtf8 reports, also after a failed decode, so that must not be 0
  // or the loop would never end.
  for (size_t at = 0; at < utf8.size();) {
    char32_t cp;
    size_t length;
    if (!pc::DecodeUtf8(utf8, at, cp, length)) {
      out += "\\ufffd";
    } else if (NeedsEscape(cp)) {
      Escape(out, cp);
    } else {
      out.append(utf8, at, length);
    }
    at += length;
  }
  return out + "\"";
}

std::string JsonLabel(const char* label, size_t size) {
  // Only blanks and zeros at the end are dropped: "A", 0, "B", 0, " " comes out as "A B".
  size_t end = size;
  while (end > 0 && (label[end - 1] == ' ' || label[end - 1] == 0)) --end;
  std::string out = "\"";
  for (size_t i = 0; i < end; ++i) {
    auto code = static_cast<unsigned char>(label[i]);
    if (code == 0) {
      out += ' ';
    } else if (NeedsEscape(code)) {
      Escape(out, code);
    } else {
      pc::AppendCp437Utf8(out, code);
    }
  }
  return out + "\"";
}

std::string JsonObject(const JsonFields& fields) {
  std::string out = "{";
  for (size_t i = 0; i < fields.size(); ++i) {
    out += (i ? ", " : "") + JsonString(fields[i].first) + ": " + fields[i].second;
  }
  return out + "}";
}

// The indents are fixed for an array that is a value in JsonDocument: items at four blanks, the
// closing bracket at two.
std::string JsonArray(const std::vector<std::string>& items) {
  if (items.empty()) return "[]";
  std::string out = "[\n";
  for (size_t i = 0; i < items.size(); ++i) {
    out += "    " + items[i] + (i + 1 < items.size() ? ",\n" : "\n");
  }
  return out + "  ]";
}

std::string JsonDocument(const JsonFields& fields) {
  std::string out = "{\n";
  for (size_t i = 0; i < fields.size(); ++i) {
    out += "  " + JsonString(fields[i].first) + ": " + fields[i].second +
           (i + 1 < fields.size() ? ",\n" : "\n");
  }
  return out + "}\n";
}

}  // namespace cli
