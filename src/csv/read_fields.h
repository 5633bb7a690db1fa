// The import's reading of one field, as the editor would check what is typed; a field it
// cannot take throws a Refusal with the reason, and a change it makes leaves a note.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace csv {

struct Refusal {
  std::string reason;
};

std::string_view Trim(std::string_view s);
// A value for a message: cut after 40 characters, in the file's own UTF-8 with control
// characters and broken sequences as '?'; Shown puts it in quotes.
std::string PrintableText(std::string_view s);
std::string Shown(std::string_view s);
// A whole number of up to six digits, blanks around it allowed.
bool ReadNumber(std::string_view s, int& value);
// "", "Y" or "N" in any case; false for anything else.
bool ReadYesNo(std::string_view s, bool& yes);

// A label as the radio holds it: 7-bit printable characters, cut to 16 with a note.
void ReadLabel(std::string_view text, const char* what, char label[16],
               std::vector<std::string>& notes);
// Megahertz with up to six decimals, taken as the editor takes a typed frequency.
int32_t ReadFrequency(std::string_view field, std::vector<std::string>& notes);

}  // namespace csv
