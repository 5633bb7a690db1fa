#include <cstdio>
#include <tuple>

#include "host/safety/memory_history.h"

namespace host {

namespace {
// Numbers never run out: 18 digits are more versions than any disk holds.
constexpr size_t kNumberDigits = 18;

template <typename Number>
bool Digits(const std::string& text, size_t at, size_t n, Number& out) {
  if (n == 0 || at + n > text.size()) return false;
  out = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

// YYYYMMDD-HHMMSS at the start of text.
bool ParseTime(const std::string& text, size_t at, pc::LocalTime& t) {
  return text.size() >= at + 15 && text[at + 8] == '-' && Digits(text, at, 4, t.year) &&
         Digits(text, at + 4, 2, t.month) && Digits(text, at + 6, 2, t.day) &&
         Digits(text, at + 9, 2, t.hour) && Digits(text, at + 11, 2, t.minute) &&
         Digits(text, at + 13, 2, t.second);
}

// The ids of earlier releases, YYYYMMDD-HHMMSS[-N]: the local time with N (2 and up)
// for a further version in the same second. Their order is that of the time and N.
bool ParseDatedId(const std::string& text, pc::LocalTime& when, int& within) {
  pc::LocalTime t;
  if (!ParseTime(text, 0, t)) return false;
  int n = 1;
  if (text.size() > 15) {
    size_t digits = text.size() - 16;
    if (text[15] != '-' || digits > 6 || !Digits(text, 16, digits, n) || n < 2) return false;
  }
  when = t;
  within = n;
  return true;
}

// Where an id stands among the versions: the dated ids of earlier releases first, in
// their order, then the numbered ones by number (racing savers may share one).
std::tuple<long long, std::string, int, std::string> OrderOf(const std::string& id) {
  pc::LocalTime when;
  long long sequence = 0;
  int within = 0;
  if (ParseDatedId(id, when, within)) return {0, id.substr(0, 15), within, id};
  ParseHistoryId(id, when, sequence);
  return {sequence, "", 0, id};
}
}  // namespace

std::string HistoryId(const pc::LocalTime& when, long long sequence) {
  char text[64];
  std::snprintf(text, sizeof text, "%lld-%04d%02d%02d-%02d%02d%02d", sequence, when.year % 10000,
                when.month % 100, when.day % 100, when.hour % 100, when.minute % 100,
                when.second % 100);
  return text;
}

bool ParseHistoryId(const std::string& text, pc::LocalTime& when, long long& sequence) {
  int within;
  if (ParseDatedId(text, when, within)) {
    sequence = 0;
    return true;
  }
  size_t dash = text.find('-');
  long long n = 0;
  pc::LocalTime t;
  if (dash == std::string::npos || dash > kNumberDigits || !Digits(text, 0, dash, n) || n < 1 ||
      text[0] == '0' || text.size() != dash + 16 || !ParseTime(text, dash + 1, t)) {
    return false;
  }
  when = t;
  sequence = n;
  return true;
}

bool HistoryIdBefore(const std::string& a, const std::string& b) { return OrderOf(a) < OrderOf(b); }

}  // namespace host
