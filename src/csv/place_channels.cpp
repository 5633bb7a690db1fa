// The import's placing: the checked rows into the image, marked as an edit marks them.
#include <cstring>

#include "csv/channel_rows.h"

namespace csv {

namespace {

// As the editor's clear: no frequency, locked out, a blank label.
bool ClearChannel(zq::MemoryRecord& r) {
  if (!(r.Flags & zq::FLAG_HAS_FREQ)) return false;
  r.Flags = zq::FLAG_LOCKOUT;
  std::memset(r.Label, ' ', sizeof r.Label);
  zq::SetChanged(r);
  return true;
}

uint8_t PriorityOf(int record) { return uint8_t(((record / 10 + 1) << 4) | (record % 10 + 1)); }

}  // namespace

Placed PlaceChannels(zq::MemoryRecord image[zq::RECORD_COUNT], const ReadResult& read,
                     bool replace) {
  Placed placed;
  zq::MemoryRecord& header = image[zq::HEADER_RECORD];
  uint16_t marks = zq::GetMarks(header);
  uint16_t mask = marks & zq::BANK_MASK_BITS;
  uint8_t priority = header.Flags;
  const ChannelRow* keptPriority = nullptr;  // a row that would take the priority away
  bool priorityMoved = false;
  for (const ChannelRow& row : read.rows) {
    zq::MemoryRecord& r = image[row.record];
    if (row.clear) {
      placed.cleared += ClearChannel(r);
      continue;
    }
    int bank = row.record / 10;
    bool wasEmpty = !(r.Flags & zq::FLAG_HAS_FREQ);
    // The other bits come from the radio and go back to it unchanged. A column the file
    // lacks keeps what the channel holds; a new frequency is unlocked, as one typed is.
    bool lockout = row.hasLockout ? row.lockout : !wasEmpty && (r.Flags & zq::FLAG_LOCKOUT);
    bool secure = row.hasSecure ? row.secure : (r.Flags & zq::FLAG_SECURE) != 0;
    uint8_t ours = zq::FLAG_LOCKOUT | zq::FLAG_HAS_FREQ | zq::FLAG_SECURE;
    r.Flags = uint8_t((r.Flags & ~ours) | zq::FLAG_HAS_FREQ | (lockout ? zq::FLAG_LOCKOUT : 0) |
                      (secure ? zq::FLAG_SECURE : 0));
    zq::SetFreq(r, row.freq);
    if (row.hasLabel) std::memcpy(r.Label, row.label, sizeof r.Label);
    zq::SetChanged(r);
    ++placed.channels;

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
    if (row.priority) {
      priority = PriorityOf(row.record);
      priorityMoved = true;
    } else if (row.hasPriority && PriorityOf(row.record) == header.Flags) {
      keptPriority = &row;
    }
  }
  if (replace) {
    for (int i = 0; i < 100; ++i) {
      if (!read.named[i]) placed.cleared += ClearChannel(image[i]);
    }
  }
  if (keptPriority && !priorityMoved) {
    placed.notes.push_back({keptPriority->line, Severity::Warning,
                            "channel " + std::to_string(keptPriority->record + 1) +
                                " stays the priority channel: the radio always has one "
                                "(Priority Y on another row moves it)"});
  }
  if (mask != (marks & zq::BANK_MASK_BITS) || priority != header.Flags) {
    header.Flags = priority;
    zq::SetMarks(header, uint16_t((marks & ~zq::BANK_MASK_BITS) | mask | zq::MARK_CHANGED));
  }
  return placed;
}

}  // namespace csv
