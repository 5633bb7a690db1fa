// Why a row is refused, as a value: what went wrong and the few facts the message needs,
// its text made only for a row that is listed. A file of millions of bad rows costs no
// more than reading them.
#pragma once
#include <string>
#include <string_view>

namespace csv {

enum class Why {
  None,
  ShortRow,       // count fields where the header names limit
  LongRow,        // count fields where the header names limit
  LongRowComma,   // as LongRow, the Frequency cut at a decimal comma: value and next
  NoChannel,      // value is no Location; number 1 when the file counts from 0
  LocationTwice,  // number given before on line
  WrongBank,      // bank value does not hold location number
  NoChannelLeft,  // --at number ran past channel 100
  NoFrequencyAt,  // --at and an empty Frequency
  NoFrequency,
  NotMhz,         // value is no frequency in MHz
  DecimalComma,   // value is a frequency with ',' for its decimal point
  SixDecimals,    // value has more than six decimals
  OutsideBands,   // value is outside; number is the value in 100 Hz units
  BadSkip,        // value
  BadYesNo,       // what (the column) value
  PriorityTwice,  // line
  BadCharacter,   // the what value
};

struct Refusal {
  Why why = Why::None;
  std::string_view value, next;  // text of the row: valid while the row is
  const char* what = "";
  long long number = 0, count = 0, limit = 0;
  int line = 0;

  Refusal() = default;
  explicit Refusal(Why w, std::string_view v = {}) : why(w), value(v) {}
  Refusal& Next(std::string_view n) { return next = n, *this; }
  Refusal& What(const char* w) { return what = w, *this; }
  Refusal& Number(long long n) { return number = n, *this; }
  Refusal& Count(long long n) { return count = n, *this; }
  Refusal& Limit(long long n) { return limit = n, *this; }
  Refusal& Line(int n) { return line = n, *this; }
  explicit operator bool() const { return why != Why::None; }
};

inline bool operator==(const Refusal& a, const Refusal& b) {
  return a.why == b.why && a.value == b.value && a.next == b.next &&
         std::string_view(a.what) == b.what && a.number == b.number && a.count == b.count &&
         a.limit == b.limit && a.line == b.line;
}

// The message, as the import prints it after FILE:LINE.
std::string RefusalText(const Refusal& r);

// A refusal that keeps its own copy of the row's text, to compare later rows with.
class KeptRefusal {
 public:
  void Keep(const Refusal& r);
  bool Same(const Refusal& r) const;

 private:
  std::string value_, next_;
  Refusal refusal_;  // its own text views left empty: the strings above hold them
  bool kept_ = false;
};

}  // namespace csv
