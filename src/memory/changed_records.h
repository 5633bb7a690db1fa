// An edit marks what it changed: every record whose content now differs from before is
// marked changed (so an update sends exactly those), the header when the priority or
// the enabled banks differ. A record that is the same keeps its marks as they were.
#pragma once
#include "memory/memory_image.h"

namespace zq {

struct ChangedRecords {
  int channels = 0, banks = 0;
  bool header = false;
  bool Any() const { return channels || banks || header; }
};

// The frequency an empty channel still carries does not count.
ChangedRecords MarkChangedRecords(const MemoryRecord before[RECORD_COUNT],
                                  MemoryRecord image[RECORD_COUNT]);

}  // namespace zq
