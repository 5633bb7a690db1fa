// The 18 bytes that stand for a record on the link when it is written.
#include <cstring>

#include "memory/memory_image.h"
#include "radio/freq_plan.h"
#include "radio/transfers.h"

namespace zq {

void WireRecord(int index, uint8_t wire[18]) {
  const MemoryRecord& r = MemoryImage[index];
  wire[0] = r.Flags;
  if (index == HEADER_RECORD) {
    std::memcpy(wire + 1, r.RadioCode, 3);
    BankBitsFromMask(BankMask(), wire[2], wire[3]);
  } else {
    EncodeFreq(GetFreq(r), wire + 1);
  }
  PackLabel(r.Label, wire + 4);
}

}  // namespace zq
