// Columns of the generic CSV whose values this radio has no place for (offsets, tones,
// modes, D-STAR, comments): counted over the rows taken, and said once a column.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "csv/csv_columns.h"
#include "csv/problem_list.h"

namespace csv {

class IgnoredColumns {
 public:
  // The value of a column on a row taken; one the radio could keep is not counted.
  void Count(int line, Column column, std::string_view value);
  // One warning a column that held something, at the line of its first row.
  void AddNotes(ProblemList& problems) const;
  // The columns counted, in the order their notes come.
  static const std::vector<Column>& Columns();

 private:
  struct Tally {
    int rows = 0, firstLine = 0;
    std::vector<std::string> values;  // the first few different ones
    bool more = false;
  };
  Tally tallies_[kColumnCount];
};

}  // namespace csv
