// What differs between two memories, as diff prints it: one line per channel, bank
// label, bank enable, priority or stamp, old -> new.
#pragma once
#include <string>

#include "cli/memory_file.h"

namespace cli {

// "" when they are the same; every line ends in a newline.
std::string DiffLines(const Snapshot& a, const Snapshot& b);

}  // namespace cli
