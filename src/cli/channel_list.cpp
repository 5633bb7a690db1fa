/*
 * Turns typed channel and bank numbers into zero-based indexes, and records back into text. The
 * parsers share Number, whose 0 means refusal, so each one throws its own UsageError before it
 * subtracts 1. ChannelsText goes the other way and folds neighbouring records into ranges.
 */
#include "cli/channel_list.h"

#include <algorithm>

#include "cli/messages.h"
#include "cli/subcommand.h"

namespace cli {

namespace {
// A number from 1 to max, or 0.
int Number(const std::string& s, int max) {
  // Three digits at most keep std::stoi from overflowing, and the digit test refuses signs and
  // spaces. Leading zeros pass: "007" is 7.
  if (s.empty() || s.size() > 3 || s.find_first_not_of("0123456789") != std::string::npos) {
    return 0;
  }
  int n = std::stoi(s);
  return n <= max ? n : 0;
}

[[noreturn]] void Refuse(const std::string& text) {
  throw UsageError{"'" + Printable(text) +
                   "' names no channels (N, N-M or a comma list of those; channels are 1 to 100)"};
}
}  // namespace

std::vector<int> ParseChannels(const std::string& text) {
  std::vector<int> records;
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    std::string part =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // Only the first dash splits, so "1-2-3" leaves "2-3" as the upper end, which Number refuses.
    size_t dash = part.find('-');
    int from = Number(part.substr(0, dash), 100);
    int to = dash == std::string::npos ? from : Number(part.substr(dash + 1), 100);
    // An empty part, as in "1,,2" or after a trailing comma, also gives 0 and is refused here.
    if (from == 0 || to == 0) Refuse(text);
    if (to < from) {
      throw UsageError{"'" + Printable(part) + "' runs backwards (give the lower channel first)"};
    }
    for (int n = from; n <= to; ++n) {
      // Overlaps collapse: "3,1-4" gives records 2, 0, 1, 3.
      if (std::find(records.begin(), records.end(), n - 1) == records.end()) {
        records.push_back(n - 1);
      }
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return records;
}

int ParseChannel(const std::string& text) {
  int n = Number(text, 100);
  if (n == 0) throw UsageError{"'" + Printable(text) + "' is no channel (1 to 100)"};
  return n - 1;
}

int ParseBank(const std::string& text) {
  int n = Number(text, 10);
  if (n == 0) throw UsageError{"'" + Printable(text) + "' is no bank (1 to 10; the tenth is 10)"};
  return n - 1;
}

std::string ChannelsText(const std::vector<int>& records) {
  std::vector<int> sorted = records;
  std::sort(sorted.begin(), sorted.end());
  std::string out;
  // Each round takes one run: for records 4, 5, 9, j stops at the 5 and "5-6" is written, then i
  // moves on to the 9 for "10".
  for (size_t i = 0; i < sorted.size();) {
    size_t j = i;
    while (j + 1 < sorted.size() && sorted[j + 1] == sorted[j] + 1) ++j;
    if (!out.empty()) out += ", ";
    out += std::to_string(sorted[i] + 1);
    if (j > i) out += "-" + std::to_string(sorted[j] + 1);
    i = j + 1;
  }
  return (sorted.size() == 1 ? "channel " : "channels ") + out;
}

}  // namespace cli
