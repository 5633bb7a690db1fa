// Any channel list in CSV: it is read, placed into a memory (merged, or replacing it) and
// written again. Whatever it holds, every accepted row must land on a channel with a 7-bit
// label (or clear it), and the export of the result must read back whole, to the same
// frequencies.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "csv/channel_rows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return -1;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  int at = size > 0 ? data[0] % 102 : 0;  // 0: by Location; 101 is refused by the caller
  if (at > 100) at = 0;
  csv::ReadResult read = csv::ReadChannels(text, at);
  zq::ResetImage();
  csv::PlaceChannels(zq::MemoryImage, read, size > 1 && (data[1] & 1) != 0);
  for (const csv::ChannelRow& row : read.rows) {
    if (row.record < 0 || row.record > 99) std::abort();
    const zq::MemoryRecord& r = zq::MemoryImage[row.record];
    if (row.clear == bool(r.Flags & zq::FLAG_HAS_FREQ)) std::abort();
    for (char c : r.Label) {
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
        std::abort();
    }
  }
  csv::ReadResult again = csv::ReadChannels(csv::WriteChannels(zq::MemoryImage), 0);
  if (!again.fileError.empty() || again.refusedCount != 0) std::abort();
  for (const csv::ChannelRow& row : again.rows) {
    if (row.freq != zq::GetFreq(zq::MemoryImage[row.record])) std::abort();
  }
  return 0;
}
