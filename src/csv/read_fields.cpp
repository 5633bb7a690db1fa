#include "csv/read_fields.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "memory/memory_internal.h"
#include "radio/freq_plan.h"

namespace csv {

namespace {

constexpr int kLabelSize = 16;
constexpr size_t kShownCharacters = 40;

bool Digits(std::string_view d) {
  for (char c : d) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::string Mhz(int32_t freq) {
  char text[24];
  std::snprintf(text, sizeof text, "%ld.%04ld", long(freq / 10000), long(freq % 10000));
  return text;
}

// The editor steps a value just below a valid band's upper limit up to the limit itself
// (54.0025 is stored as 54.0050), a value it refuses when typed as such. Such a value
// is taken back as it was exported: it is exactly what typing 100 Hz less stores.
bool StoredByRounding(const std::string& typed, int32_t& freq) {
  size_t dot = typed.find('.');
  std::string whole = typed.substr(0, dot), fraction = typed.substr(dot + 1);
  if (whole.size() > 6) return false;
  fraction.resize(4, '0');
  long value = std::stol(whole) * 10000 + std::stol(fraction.substr(0, 4));
  char below[24];
  std::snprintf(below, sizeof below, "%ld.%04ld", (value - 1) / 10000, (value - 1) % 10000);
  int32_t stored = 0;
  if (value < 1 || !zq::ParseFreqText(below, &stored) || stored != value) return false;
  freq = stored;
  return true;
}

// The bands a channel may hold, as the valid rows of the band plan run together, in
// whole megahertz ("806-956 MHz"), the one nearest to value (100 Hz units).
std::string NearestBand(int64_t value) {
  std::string best;
  int64_t bestDistance = INT64_MAX, low = 0;
  for (int row = 0; row < zq::BAND_ROWS; ++row) {
    const zq::BandRow& r = zq::BandTable[row];
    if (!r.valid) {
      low = r.limit;
      continue;
    }
    if (row + 1 < zq::BAND_ROWS && zq::BandTable[row + 1].valid) continue;
    int64_t distance = value < low ? low - value : value >= r.limit ? value - r.limit + 1 : 0;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = std::to_string(low / 10000) + "-" + std::to_string(r.limit / 10000) + " MHz";
    }
  }
  return best;
}

}  // namespace

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string PrintableText(std::string_view s) {
  // Four bytes at most a character: enough of the text for 40 of them and one more.
  std::string raw(s.substr(0, 4 * (kShownCharacters + 1)));
  std::replace(raw.begin(), raw.end(), '\0', '?');
  std::vector<char> printable(raw.size() + 1);
  zq::memory::CopyPrintable(printable.data(), printable.size(), raw.c_str());
  std::string text = printable.data();
  size_t end = 0, characters = 0;
  for (; end < text.size(); ++end) {
    bool starts = (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80;
    if (starts && characters++ == kShownCharacters) break;
  }
  return text.substr(0, end) + (end < text.size() ? "..." : "");
}

std::string Shown(std::string_view s) { return "'" + PrintableText(s) + "'"; }

bool ReadNumber(std::string_view s, int& value) {
  s = Trim(s);
  if (s.empty() || s.size() > 6 || !Digits(s)) return false;
  value = 0;
  for (char c : s) value = value * 10 + (c - '0');
  return true;
}

bool ReadYesNo(std::string_view s, bool& yes) {
  s = Trim(s);
  yes = s == "Y" || s == "y";
  return yes || s.empty() || s == "N" || s == "n";
}

void ReadLabel(std::string_view text, const char* what, char label[kLabelSize],
               std::vector<std::string>& notes) {
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u > 0x7E) {
      throw Refusal{std::string("the ") + what + " " + Shown(text) +
                    " holds a character the radio cannot hold (its labels are 7-bit text)"};
    }
  }
  std::memset(label, ' ', kLabelSize);
  if (!text.empty()) std::memcpy(label, text.data(), std::min<size_t>(text.size(), kLabelSize));
  if (text.size() > kLabelSize) {
    notes.push_back(std::string("the ") + what + " is cut to 16 characters: '" +
                    std::string(label, kLabelSize) + "'");
  }
}

int32_t ReadFrequency(std::string_view field, std::vector<std::string>& notes) {
  std::string_view s = Trim(field);
  if (s.empty()) throw Refusal{"no frequency"};
  size_t dot = s.find('.');
  std::string_view whole = s.substr(0, dot);
  std::string_view fraction = dot == std::string_view::npos ? "" : s.substr(dot + 1);
  if (whole.empty() || !Digits(whole) || !Digits(fraction)) {
    throw Refusal{Shown(s) + " is no frequency in MHz"};
  }
  if (fraction.size() > 6) throw Refusal{Shown(s) + " has more than six decimals"};
  // In Hz, to tell a frequency that had to be moved onto the band's step; a whole part
  // longer than the radio's could ever be is held at a value above every band.
  std::string six(fraction);
  six.resize(6, '0');
  size_t lead = whole.find_first_not_of('0');
  std::string_view significant = lead == std::string_view::npos ? "0" : whole.substr(lead);
  long long hz = 0;
  for (char c : significant.substr(0, 7)) hz = hz * 10 + (c - '0');
  if (significant.size() > 7) hz = 9999999;
  hz = hz * 1000000 + std::stoll(six);
  // The editor reads "146.52" as 146.5200 MHz; a whole number needs its point.
  std::string typed(s);
  if (dot == std::string_view::npos) typed += ".0";
  int32_t freq = 0;
  if (!zq::ParseFreqText(typed.c_str(), &freq) && !StoredByRounding(typed, freq)) {
    throw Refusal{Shown(s) + " MHz is outside the radio's bands (the nearest is " +
                  NearestBand(hz / 100) + ")"};
  }
  if (hz != static_cast<long long>(freq) * 100) {
    int row = zq::FindBand(freq);
    uint16_t step = zq::BandTable[row < 0 ? zq::BAND_ROWS - 1 : row].step;
    notes.push_back(Shown(s) + " MHz is off the band's " + std::to_string(step / 10) +
                    (step % 10 ? "." + std::to_string(step % 10) : "") + " kHz step: taken as " +
                    Mhz(freq));
  }
  return freq;
}

}  // namespace csv
