#include "csv/refusal.h"

#include "csv/read_fields.h"

namespace csv {

namespace {
std::string Line(int line) { return "line " + std::to_string(line); }
}  // namespace

std::string RefusalText(const Refusal& r) {
  std::string value = Shown(r.value);
  switch (r.why) {
    case Why::None:
      return "";
    case Why::ShortRow:
      return "holds " + std::to_string(r.count) + (r.count == 1 ? " field" : " fields") +
             " where the header line names " + std::to_string(r.limit) +
             " (a row cut short is not read as empty fields)";
    case Why::LongRow:
      return "holds " + std::to_string(r.count) + " fields where the header line names " +
             std::to_string(r.limit) + " (a comma inside a value needs quotes)";
    case Why::LongRowComma:
      return "holds " + std::to_string(r.count) + " fields where the header line names " +
             std::to_string(r.limit) + ": is " +
             Shown(std::string(r.value) + "," + std::string(r.next)) +
             " a frequency with a decimal comma? write it with a point (" + PrintableText(r.value) +
             "." + PrintableText(r.next) + ")";
    case Why::NoChannel:
      return "location " + value + " is no channel (" +
             (r.number ? "0 to 99 in a file numbered from 0" : "1 to 100") +
             "; --at N places rows in file order)";
    case Why::LocationTwice:
      return "location " + std::to_string(r.number) + " is already given on " + Line(r.line);
    case Why::WrongBank:
      return "bank " + value + " does not hold location " + std::to_string(r.number) + " (bank " +
             std::to_string(r.limit) + " does)";
    case Why::NoChannelLeft:
      return "no channel left after 100 (--at " + std::to_string(r.number) + ")";
    case Why::NoFrequencyAt:
      return "no frequency (a row clears a channel by its Location, not with --at)";
    case Why::NoFrequency:
      return "no frequency";
    case Why::NotMhz:
      return value + " is no frequency in MHz";
    case Why::DecimalComma: {
      std::string point(r.value);
      for (char& c : point) c = c == ',' ? '.' : c;
      return value + " is no frequency in MHz: its decimal mark is ',' (write " +
             PrintableText(point) + ")";
    }
    case Why::SixDecimals:
      return value + " has more than six decimals";
    case Why::OutsideBands:
      return value + " MHz is outside the radio's bands (the nearest is " + NearestBand(r.number) +
             ")";
    case Why::BadSkip:
      return "Skip " + value + " is none of S, P or empty";
    case Why::BadYesNo:
      return std::string(r.what) + " " + value + " is none of Y, N or empty";
    case Why::PriorityTwice:
      return "the priority channel is already given on " + Line(r.line);
    case Why::BadCharacter:
      return std::string("the ") + r.what + " " + value +
             " holds a character the radio cannot hold (its labels are 7-bit text)";
  }
  return "";
}

void KeptRefusal::Keep(const Refusal& r) {
  value_ = r.value;
  next_ = r.next;
  refusal_ = r;
  refusal_.value = refusal_.next = {};
  kept_ = true;
}

bool KeptRefusal::Same(const Refusal& r) const {
  Refusal bare = r;
  bare.value = bare.next = {};
  return kept_ && r.value == value_ && r.next == next_ && bare == refusal_;
}

}  // namespace csv
