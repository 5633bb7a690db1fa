#include "memory/changed_records.h"

#include <cstddef>
#include <cstring>

namespace zq {

namespace {
// Flags, RadioCode, Freq and Label: what a record holds, its marks aside.
constexpr size_t kContent = offsetof(MemoryRecord, Marks);

bool Differs(const MemoryRecord& a, const MemoryRecord& b, bool channel) {
  bool emptyA = !(a.Flags & FLAG_HAS_FREQ), emptyB = !(b.Flags & FLAG_HAS_FREQ);
  if (channel && emptyA && emptyB) {
    return a.Flags != b.Flags || std::memcmp(a.Label, b.Label, sizeof a.Label) != 0;
  }
  return std::memcmp(&a, &b, kContent) != 0;
}
}  // namespace

ChangedRecords MarkChangedRecords(const MemoryRecord before[RECORD_COUNT],
                                  MemoryRecord image[RECORD_COUNT]) {
  ChangedRecords changed;
  for (int r = 0; r < HEADER_RECORD; ++r) {
    bool channel = r < BANK_RECORD;
    if (Differs(image[r], before[r], channel)) {
      SetChanged(image[r]);
      ++(channel ? changed.channels : changed.banks);
    }
  }
  const MemoryRecord &old = before[HEADER_RECORD], &now = image[HEADER_RECORD];
  if (now.Flags != old.Flags ||
      (GetMarks(now) & BANK_MASK_BITS) != (GetMarks(old) & BANK_MASK_BITS)) {
    SetChanged(image[HEADER_RECORD]);
    changed.header = true;
  }
  return changed;
}

}  // namespace zq
