#include <cstdio>

#include "host/files/memory_history.h"

namespace host {

std::string HistoryId(const pc::LocalTime& when, int sequence) {
  char text[40];
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", when.year % 10000, when.month % 100,
                when.day % 100, when.hour % 100, when.minute % 100, when.second % 100);
  std::string id = text;
  if (sequence > 1) id += "-" + std::to_string(sequence);
  return id;
}

bool ParseHistoryId(const std::string& text, pc::LocalTime& when, int& sequence) {
  auto digits = [&](size_t at, size_t n, int& out) {
    if (at + n > text.size()) return false;
    out = 0;
    for (size_t i = at; i < at + n; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      out = out * 10 + (text[i] - '0');
    }
    return true;
  };
  pc::LocalTime t;
  if (text.size() < 15 || text[8] != '-' || !digits(0, 4, t.year) || !digits(4, 2, t.month) ||
      !digits(6, 2, t.day) || !digits(9, 2, t.hour) || !digits(11, 2, t.minute) ||
      !digits(13, 2, t.second)) {
    return false;
  }
  int seq = 1;
  if (text.size() > 15) {
    size_t n = text.size() - 16;
    if (text[15] != '-' || n == 0 || n > 6 || !digits(16, n, seq) || seq < 2) return false;
  }
  when = t;
  sequence = seq;
  return true;
}

}  // namespace host
