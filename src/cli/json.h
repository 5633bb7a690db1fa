// JSON text for the --json output: strings escaped so any parser takes them, whatever
// bytes a name or a foreign memory holds.
#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace cli {

// A string of the host (UTF-8 as far as it goes): control characters as \u00XX, and a
// byte that is no part of a UTF-8 character as U+FFFD, so nothing invalid gets out.
std::string JsonString(const std::string& utf8);
// A label of the memory (code page 437): without its trailing blanks; zero bytes are
// blanks, control codes \u00XX, codes from 128 up their code page character in UTF-8.
std::string JsonLabel(const char* label, size_t size = 16);
inline std::string JsonBool(bool b) { return b ? "true" : "false"; }

// {"key": value, ...} on one line; the values are JSON text already.
using JsonFields = std::vector<std::pair<std::string, std::string>>;
std::string JsonObject(const JsonFields& fields);
// The document: one object, a key a line, arrays of objects an item a line, ending in
// a newline.
std::string JsonDocument(const JsonFields& fields);
// An array of JSON values for JsonDocument: each on its own line.
std::string JsonArray(const std::vector<std::string>& items);

}  // namespace cli
