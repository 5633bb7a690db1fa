// What an import has to say about its rows, kept within a screenful whatever the size of
// the file: in line order, a run of the same message as one with its count, and past
// the bound only the number of rows not listed.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace csv {

enum class Severity { Warning, Refusal };

struct Problem {
  int line = 0;  // 0: about the file as a whole
  Severity severity = Severity::Refusal;
  std::string reason;
  int rows = 1;      // the rows of a run of this same message
  int lastLine = 0;  // the line of the run's last row
};

class ProblemList {
 public:
  static constexpr size_t kListed = 20;

  // A problem of a row; rows come in line order.
  void Add(int line, Severity severity, std::string reason);
  // A note about many rows or the file (an ignored column), always listed; few there are.
  void AddNote(int line, Severity severity, std::string reason);

  // The listed problems and the notes together, in line order.
  std::vector<Problem> InLineOrder() const;
  // Rows whose problem of this severity did not fit in the list.
  int Unlisted(Severity severity) const { return unlisted_[int(severity)]; }

 private:
  std::vector<Problem> listed_, notes_;
  bool lastListed_ = false;  // whether the last problem added is the last one listed
  int unlisted_[2] = {};
};

}  // namespace csv
