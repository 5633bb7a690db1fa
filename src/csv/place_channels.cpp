// The import's placing: the checked rows into the image, marked as an edit marks them.
#include <cstring>

#include "csv/channel_rows.h"

namespace csv {

void PlaceChannels(zq::MemoryRecord image[zq::RECORD_COUNT], const std::vector<ChannelRow>& rows) {
  zq::MemoryRecord& header = image[zq::HEADER_RECORD];
  uint16_t marks = zq::GetMarks(header);
  uint16_t mask = marks & zq::BANK_MASK_BITS;
  uint8_t priority = header.Flags;
  for (const ChannelRow& row : rows) {
    zq::MemoryRecord& r = image[row.record];
    int bank = row.record / 10;
    bool wasEmpty = !(r.Flags & zq::FLAG_HAS_FREQ);
    // The other bits come from the radio and go back to it unchanged.
    uint8_t ours = zq::FLAG_LOCKOUT | zq::FLAG_HAS_FREQ | zq::FLAG_SECURE;
    r.Flags = uint8_t((r.Flags & ~ours) | zq::FLAG_HAS_FREQ | (row.lockout ? zq::FLAG_LOCKOUT : 0) |
                      (row.secure ? zq::FLAG_SECURE : 0));
    zq::SetFreq(r, row.freq);
    std::memcpy(r.Label, row.label, sizeof r.Label);
    zq::SetChanged(r);

    if (row.hasBankLabel) {
      zq::MemoryRecord& b = image[zq::BANK_RECORD + bank];
      if (std::memcmp(b.Label, row.bankLabel, sizeof b.Label) != 0) {
        std::memcpy(b.Label, row.bankLabel, sizeof b.Label);
        zq::SetChanged(b);
      }
    }
    // As in the editor, a bank is enabled by its first frequency.
    if (row.hasBankEnabled) {
      mask = row.bankEnabled ? uint16_t(mask | (1u << bank)) : uint16_t(mask & ~(1u << bank));
    } else if (wasEmpty) {
      mask = uint16_t(mask | (1u << bank));
    }
    if (row.priority) priority = uint8_t(((bank + 1) << 4) | (row.record % 10 + 1));
  }
  if (mask != (marks & zq::BANK_MASK_BITS) || priority != header.Flags) {
    header.Flags = priority;
    zq::SetMarks(header, uint16_t((marks & ~zq::BANK_MASK_BITS) | mask | zq::MARK_CHANGED));
  }
}

}  // namespace csv
