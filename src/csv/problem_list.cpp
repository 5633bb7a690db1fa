#include "csv/problem_list.h"

#include <algorithm>

namespace csv {

// Whether the problem of this line continues the last run (counted into it); otherwise
// whether there is room to list it, with the count of those without room kept.
bool ProblemList::Continues(Kept& kept, int line, bool same) {
  if (kept.lastListed && same && kept.listed.back().lastLine != line) {
    ++kept.listed.back().rows;
    kept.listed.back().lastLine = line;
    return true;
  }
  kept.lastListed = Fits(kept);
  if (!kept.lastListed) ++kept.unlisted;
  return false;
}

void ProblemList::Add(int line, Severity severity, std::string reason) {
  Kept& kept = kept_[int(severity)];
  bool same = kept.lastListed && kept.listed.back().reason == reason;
  if (Continues(kept, line, same) || !kept.lastListed) return;
  if (severity == Severity::Refusal) lastRefusal_ = {};
  kept.listed.push_back({line, severity, std::move(reason), 1, line});
}

void ProblemList::Refuse(int line, const Refusal& refusal) {
  Kept& kept = kept_[int(Severity::Refusal)];
  if (Continues(kept, line, lastRefusal_.Same(refusal)) || !kept.lastListed) return;
  lastRefusal_.Keep(refusal);
  kept.listed.push_back({line, Severity::Refusal, RefusalText(refusal), 1, line});
}

void ProblemList::AddNote(int line, Severity severity, std::string reason) {
  notes_.push_back({line, severity, std::move(reason), 1, line});
}

size_t ProblemList::WarningsShown() const {
  const std::vector<Problem>& warnings = kept_[int(Severity::Warning)].listed;
  if (listed_ == 0) return warnings.size();
  size_t refusals = kept_[int(Severity::Refusal)].listed.size();
  return std::min(warnings.size(), listed_ > refusals ? listed_ - refusals : 0);
}

std::vector<Problem> ProblemList::InLineOrder() const {
  std::vector<Problem> all = kept_[int(Severity::Refusal)].listed;
  const std::vector<Problem>& warnings = kept_[int(Severity::Warning)].listed;
  all.insert(all.end(), warnings.begin(), warnings.begin() + long(WarningsShown()));
  all.insert(all.end(), notes_.begin(), notes_.end());
  std::stable_sort(all.begin(), all.end(),
                   [](const Problem& a, const Problem& b) { return a.line < b.line; });
  return all;
}

int ProblemList::Unlisted(Severity severity) const {
  const Kept& kept = kept_[int(severity)];
  int n = kept.unlisted;
  if (severity == Severity::Warning) {
    for (size_t k = WarningsShown(); k < kept.listed.size(); ++k) n += kept.listed[k].rows;
  }
  return n;
}

}  // namespace csv
