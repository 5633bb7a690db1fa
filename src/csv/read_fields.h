// The import's reading of one field, as the editor would check what is typed; a field it
// cannot take gives back a Refusal, and a change it makes leaves a note.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "csv/refusal.h"

namespace csv {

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
Refusal ReadLabel(std::string_view text, const char* what, char label[16],
                  std::vector<std::string>& notes);
// Megahertz with up to six decimals (a unit "MHz" after it allowed), checked against the
// bands as the editor checks a typed frequency and stepped from the value as written:
// 446.00625 is a half step, and goes up.
Refusal ReadFrequency(std::string_view field, int32_t& freq, std::vector<std::string>& notes);
// The bands a channel may hold, as the valid rows of the band plan run together, in
// whole megahertz ("806-956 MHz"), the one nearest to value (100 Hz units).
std::string NearestBand(int64_t value);

}  // namespace csv
