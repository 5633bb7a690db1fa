#include "csv/read_fields.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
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

// Hz to the nearest multiple of step (in 100 Hz units), half-way going up, as the editor
// steps its value.
long long RoundHz(long long hz, uint16_t step) {
  long long stepHz = step * 100LL, q = 2 * hz / stepHz;
  return (q + (q & 1)) / 2 * stepHz;
}

}  // namespace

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

Refusal ReadLabel(std::string_view text, const char* what, char label[kLabelSize],
                  std::vector<std::string>& notes) {
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u > 0x7E) return Refusal(Why::BadCharacter, text).What(what);
  }
  std::memset(label, ' ', kLabelSize);
  if (!text.empty()) std::memcpy(label, text.data(), std::min<size_t>(text.size(), kLabelSize));
  if (text.size() > kLabelSize) {
    notes.push_back(std::string("the ") + what + " is cut to 16 characters: '" +
                    std::string(label, kLabelSize) + "'");
  }
  return {};
}

Refusal ReadFrequency(std::string_view field, int32_t& freq, std::vector<std::string>& notes) {
  std::string_view s = Trim(field);
  if (s.empty()) return Refusal(Why::NoFrequency);
  // The unit, as some lists write it after the value.
  if (s.size() > 3) {
    std::string_view unit = s.substr(s.size() - 3);
    bool mhz = (unit[0] == 'M' || unit[0] == 'm') && (unit[1] == 'H' || unit[1] == 'h') &&
               (unit[2] == 'Z' || unit[2] == 'z');
    if (mhz) s = Trim(s.substr(0, s.size() - 3));
  }
  size_t dot = s.find('.');
  std::string_view whole = s.substr(0, dot);
  std::string_view fraction = dot == std::string_view::npos ? "" : s.substr(dot + 1);
  if (whole.empty() || !Digits(whole) || !Digits(fraction)) {
    size_t comma = s.find(',');
    bool decimalComma = dot == std::string_view::npos && comma != std::string_view::npos &&
                        comma > 0 && Digits(s.substr(0, comma)) && comma + 1 < s.size() &&
                        Digits(s.substr(comma + 1));
    return Refusal(decimalComma ? Why::DecimalComma : Why::NotMhz, s);
  }
  if (fraction.size() > 6) return Refusal(Why::SixDecimals, s);
  // In Hz, the value as written; a whole part longer than the radio's could ever be is
  // held at a value above every band.
  char six[7] = "000000";
  std::memcpy(six, fraction.data(), fraction.size());
  size_t lead = whole.find_first_not_of('0');
  std::string_view significant = lead == std::string_view::npos ? "0" : whole.substr(lead);
  long long hz = 0;
  for (char c : significant.substr(0, 7)) hz = hz * 10 + (c - '0');
  if (significant.size() > 7) hz = 9999999;
  hz = hz * 1000000 + std::atoll(six);
  // The editor reads "146.52" as 146.5200 MHz; a whole number needs its point. It judges
  // the band by the first four decimals.
  std::string typed(s);
  if (dot == std::string_view::npos) typed += ".0";
  int32_t taken = 0;
  if (!zq::ParseFreqText(typed.c_str(), &taken) && !StoredByRounding(typed, taken)) {
    return Refusal(Why::OutsideBands, s).Number(hz / 100);
  }
  // Stepped from all six decimals: only a 12.5 kHz band has half steps below 100 Hz.
  int row = zq::FindBand(int32_t(hz / 100));
  if (row < 0 || !zq::BandTable[row].valid) row = zq::FindBand(taken - 1);
  uint16_t step = zq::BandTable[row < 0 ? zq::BAND_ROWS - 1 : row].step;
  taken = int32_t(RoundHz(hz, step) / 100);
  if (hz != static_cast<long long>(taken) * 100) {
    notes.push_back(Shown(s) + " MHz is off the band's " + std::to_string(step / 10) +
                    (step % 10 ? "." + std::to_string(step % 10) : "") + " kHz step: taken as " +
                    Mhz(taken));
  }
  freq = taken;
  return {};
}

}  // namespace csv
