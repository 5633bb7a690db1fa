// What an import has to say about its rows, kept within a screenful whatever the size of
// the file: in line order, a run of the same message as one with its count, refused rows
// before warnings, and past the bound only the number of rows not listed.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "csv/refusal.h"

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

  // listed: how many problems of the rows are listed, refusals first; 0 lists them all.
  explicit ProblemList(size_t listed = kListed) : listed_(listed) {}

  // A problem of a row; rows come in line order.
  void Add(int line, Severity severity, std::string reason);
  // A refused row; its text is made only when it is listed.
  void Refuse(int line, const Refusal& refusal);
  // A note about many rows or the file (an ignored column), always listed; few there are.
  void AddNote(int line, Severity severity, std::string reason);

  // The listed problems and the notes together, in line order.
  std::vector<Problem> InLineOrder() const;
  // Rows whose problem of this severity did not fit in the list.
  int Unlisted(Severity severity) const;

 private:
  struct Kept {
    std::vector<Problem> listed;
    bool lastListed = false;  // whether the last one added is the last one listed
    int unlisted = 0;
  };
  bool Continues(Kept& kept, int line, bool same);
  bool Fits(const Kept& kept) const { return listed_ == 0 || kept.listed.size() < listed_; }
  // Warnings listed: what room the refusals leave.
  size_t WarningsShown() const;

  size_t listed_;
  Kept kept_[2];
  KeptRefusal lastRefusal_;
  std::vector<Problem> notes_;
};

}  // namespace csv
