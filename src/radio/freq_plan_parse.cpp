// Typed frequency text to a validated Freq, stepped to its band.
#include <cctype>
#include <cstring>

#include "radio/freq_plan.h"

namespace zq {

namespace {

constexpr int kWorkSize = 80;
constexpr int32_t kMaxMegahertz = 214748;

// Reads an optionally signed decimal number as "%ld" would, after leading white space.
// Returns false when no digits follow, or when the number does not fit in 32 bits.
bool ReadLong(const char*& p, int64_t& value, bool& overflow) {
  const char* s = p;
  while (std::isspace(static_cast<unsigned char>(*s))) ++s;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = *s++ == '-';
  if (!std::isdigit(static_cast<unsigned char>(*s))) return false;
  int64_t v = 0;
  overflow = false;
  for (; std::isdigit(static_cast<unsigned char>(*s)); ++s) {
    if (!overflow) {
      v = v * 10 + (*s - '0');
      if (v > int64_t(INT32_MAX) + 1) overflow = true;
    }
  }
  if (!negative && v > INT32_MAX) overflow = true;
  value = negative ? -v : v;
  p = s;
  return true;
}

}  // namespace

int ParseFreqText(const char* text, int32_t* freq) {
  // The typed text with four zeros after it, so that four characters always follow a
  // full stop. Anything beyond the work buffer is dropped.
  char work[kWorkSize];
  size_t n = strnlen(text, kWorkSize - 5);
  std::memcpy(work, text, n);
  std::memcpy(work + n, "0000", 5);

  if (char* stop = std::strchr(work, '.')) {
    for (int i = 1; i <= 4; ++i) {
      if (!std::isdigit(static_cast<unsigned char>(stop[i]))) stop[i] = '0';
    }
    stop[5] = 0;
  }

  int64_t whole = 0, fraction = 0;
  bool overflow = false;
  const char* p = work;
  if (ReadLong(p, whole, overflow)) {
    if (overflow) return 0;
    if (*p == '.') {
      ++p;
      bool fractionOverflow = false;
      if (!ReadLong(p, fraction, fractionOverflow)) fraction = 0;
    }
  } else {
    whole = 0;
  }
  if (whole > kMaxMegahertz) return 0;

  int64_t value = whole * 10000 + fraction;
  int row = FindBand(value);
  if (row < 0) {
    row = BAND_ROWS - 1;
    value = BandTable[row].limit - BandTable[row].step;
  }
  if (!BandTable[row].valid) return 0;
  *freq = RoundToStep(int32_t(value), BandTable[row].step);
  return 1;
}

int32_t RoundToStep(int32_t freq, uint16_t step) {
  if (step == 0) return freq;
  int64_t q = (2 * int64_t(freq)) / step;
  return int32_t(((q + (q & 1)) >> 1) * step);
}

}  // namespace zq
