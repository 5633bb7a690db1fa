/*
 * Collects an import's messages: Add folds a row's message into the last listed one when they
 * match, and otherwise lists it or only counts it; InLineOrder merges in the notes.
 */
#include "csv/problem_list.h"

#include <algorithm>

namespace csv {

void ProblemList::Add(int line, Severity severity, std::string reason) {
  if (lastListed_) {
    Problem& last = listed_.back();
    if (last.severity == severity && last.reason == reason && last.lastLine != line) {
      ++last.rows;
      last.lastLine = line;
      return;
    }
  }
  // The list never shrinks, so after one problem fails to fit, each later one is only counted,
  // even if it repeats the last listed.
  lastListed_ = listed_.size() < kListed;
  if (!lastListed_) {
    ++unlisted_[int(severity)];
    return;
  }
  listed_.push_back({line, severity, std::move(reason), 1, line});
}

void ProblemList::AddNote(int line, Severity severity, std::string reason) {
  notes_.push_back({line, severity, std::move(reason), 1, line});
}

std::vector<Problem> ProblemList::InLineOrder() const {
  std::vector<Problem> all = listed_;
  all.insert(all.end(), notes_.begin(), notes_.end());
  std::stable_sort(all.begin(), all.end(),
                   [](const Problem& a, const Problem& b) { return a.line < b.line; });
  return all;
}

}  // namespace csv
