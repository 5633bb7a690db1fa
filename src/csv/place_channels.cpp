// The import's placing: the checked rows into the image. Marks (lockout, secure, the
// priority) belong to a memory, not to a channel number: a row that carries a memory of
// the image keeps that memory's marks where the file does not name them, and a row with
// a frequency new to its channel is a new memory, with a new channel's values.
#include <cstring>
#include <string>

#include "csv/channel_rows.h"

namespace csv {

namespace {

// As the editor's clear: no frequency, locked out, a blank label.
bool ClearChannel(zq::MemoryRecord& r) {
  if (!(r.Flags & zq::FLAG_HAS_FREQ)) return false;
  r.Flags = zq::FLAG_LOCKOUT;
  std::memset(r.Label, ' ', sizeof r.Label);
  return true;
}

uint8_t PriorityOf(int record) { return uint8_t(((record / 10 + 1) << 4) | (record % 10 + 1)); }

int PriorityRecord(uint8_t priority) {
  int bank = (priority >> 4) - 1, channel = (priority & 0x0F) - 1;
  return bank < 0 || bank > 9 || channel < 0 || channel > 9 ? -1 : bank * 10 + channel;
}

bool HasFreq(const zq::MemoryRecord& r) { return r.Flags & zq::FLAG_HAS_FREQ; }

// Whether the label read is the one held as the export wrote it: a byte no CSV can
// carry (a control code from the radio) as '?'. Then the label held is kept, not '?'.
bool ExportedAs(const char held[16], const char read[16]) {
  for (int k = 0; k < 16; ++k) {
    auto c = static_cast<unsigned char>(held[k]);
    char shown = c < 0x20 || c > 0x7E ? '?' : char(c);
    if (shown != read[k]) return false;
  }
  return true;
}

// "its secure mark and the priority follow"
std::string Follows(const std::vector<std::string>& marks) {
  std::string text = "its ";
  for (size_t k = 0; k < marks.size(); ++k) {
    text += (k == 0 ? "" : k + 1 == marks.size() ? " and " : ", ") + marks[k];
  }
  return text + (marks.size() == 1 ? " follows" : " follow");
}

// For each row, the channel of the image whose memory it carries, or -1 for a new one:
// its own channel when that holds the row's frequency; otherwise a channel the file
// moves its memory away from (gives another frequency, clears, or --replace clears),
// holding the same frequency and name, each such channel to one row only.
std::vector<int> Sources(const zq::MemoryRecord old[], const ReadResult& read, bool replace) {
  std::vector<int> source(read.rows.size(), -1);
  bool displaced[100] = {}, claimed[100] = {};
  for (int i = 0; i < 100; ++i) displaced[i] = replace && !read.named[i] && HasFreq(old[i]);
  for (size_t k = 0; k < read.rows.size(); ++k) {
    const ChannelRow& row = read.rows[k];
    const zq::MemoryRecord& r = old[row.record];
    if (!HasFreq(r)) continue;
    if (!row.clear && zq::GetFreq(r) == row.freq) {
      source[k] = row.record;
      claimed[row.record] = true;
    } else {
      displaced[row.record] = true;
    }
  }
  for (size_t k = 0; k < read.rows.size(); ++k) {
    const ChannelRow& row = read.rows[k];
    if (row.clear || source[k] >= 0) continue;
    for (int i = 0; i < 100; ++i) {
      const zq::MemoryRecord& r = old[i];
      if (!displaced[i] || claimed[i] || zq::GetFreq(r) != row.freq) continue;
      if (row.hasLabel && std::memcmp(r.Label, row.label, sizeof r.Label) != 0) continue;
      source[k] = i;
      claimed[i] = true;
      break;
    }
  }
  return source;
}

}  // namespace

Placed PlaceChannels(zq::MemoryRecord image[zq::RECORD_COUNT], const ReadResult& read,
                     bool replace) {
  Placed placed;
  zq::MemoryRecord old[zq::RECORD_COUNT];
  std::memcpy(old, image, sizeof old);
  zq::MemoryRecord& header = image[zq::HEADER_RECORD];
  uint16_t marks = zq::GetMarks(header);
  uint16_t mask = marks & zq::BANK_MASK_BITS;
  uint8_t priority = header.Flags;
  int oldPriority = PriorityRecord(header.Flags);
  const ChannelRow* keptPriority = nullptr;  // a row that would take the priority away
  bool priorityMoved = false, priorityColumn = false, bankDisabled = false;
  std::vector<int> source = Sources(old, read, replace);
  for (size_t k = 0; k < read.rows.size(); ++k) {
    const ChannelRow& row = read.rows[k];
    zq::MemoryRecord& r = image[row.record];
    if (row.clear) {
      placed.cleared += ClearChannel(r);
      continue;
    }
    int bank = row.record / 10;
    bool wasEmpty = !HasFreq(r);
    // The other bits come from the radio and go back to it unchanged. What the file does
    // not name comes with the memory the row carries; a new one is unlocked, not secure
    // and unnamed, as a channel given its first frequency.
    int from = source[k];
    const zq::MemoryRecord* memory = from >= 0 ? &old[from] : nullptr;
    bool lockout = row.hasLockout ? row.lockout : memory && (memory->Flags & zq::FLAG_LOCKOUT);
    bool secure = row.hasSecure ? row.secure : memory && (memory->Flags & zq::FLAG_SECURE);
    uint8_t ours = zq::FLAG_LOCKOUT | zq::FLAG_HAS_FREQ | zq::FLAG_SECURE;
    r.Flags = uint8_t((r.Flags & ~ours) | zq::FLAG_HAS_FREQ | (lockout ? zq::FLAG_LOCKOUT : 0) |
                      (secure ? zq::FLAG_SECURE : 0));
    zq::SetFreq(r, row.freq);
    if (row.hasLabel) {
      bool same = memory && ExportedAs(memory->Label, row.label);
      std::memcpy(r.Label, same ? memory->Label : row.label, sizeof r.Label);
    } else {
      std::memcpy(r.Label, memory ? memory->Label : "                ", sizeof r.Label);
    }
    ++placed.channels;

    priorityColumn = priorityColumn || row.hasPriority;
    if (memory && from != row.record) {
      std::vector<std::string> follow;
      if (!row.hasLockout && lockout) follow.push_back("lockout");
      if (!row.hasSecure && secure) follow.push_back("secure mark");
      if (!row.hasPriority && from == oldPriority) follow.push_back("priority");
      if (!follow.empty()) {
        placed.notes.push_back({row.line, Severity::Warning,
                                "channel " + std::to_string(from + 1) + " moved to " +
                                    std::to_string(row.record + 1) + ": " + Follows(follow)});
      }
    }
    if (!row.hasPriority && from == oldPriority && from >= 0) {
      priority = PriorityOf(row.record);
    }

    char* bankLabel = image[zq::BANK_RECORD + bank].Label;
    if (row.hasBankLabel && !ExportedAs(bankLabel, row.bankLabel)) {
      std::memcpy(bankLabel, row.bankLabel, 16);
    }
    // As in the editor, a bank is enabled by its first frequency.
    if (row.hasBankEnabled) {
      bankDisabled = bankDisabled || !row.bankEnabled;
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
  int newPriority = PriorityRecord(priority);
  if (newPriority >= 0 && HasFreq(old[newPriority]) && !HasFreq(image[newPriority])) {
    placed.priorityEmptied = newPriority;
  } else if (!priorityColumn && newPriority >= 0 && newPriority == oldPriority &&
             HasFreq(old[newPriority]) && HasFreq(image[newPriority])) {
    for (size_t k = 0; k < read.rows.size(); ++k) {
      if (read.rows[k].record == newPriority && source[k] != newPriority) {
        placed.notes.push_back(
            {read.rows[k].line, Severity::Warning,
             "channel " + std::to_string(newPriority + 1) +
                 ", the priority channel, holds another memory now; the priority stays on it"});
      }
    }
  }
  if (mask == 0 && bankDisabled) {
    placed.refusal =
        "BankEnabled N would leave no bank enabled, and the radio needs one (enable another, as "
        "Alt-A and 'bank' keep one)";
  }
  header.Flags = priority;
  zq::SetMarks(header, uint16_t((marks & ~zq::BANK_MASK_BITS) | mask));
  placed.changed = zq::MarkChangedRecords(old, image);
  return placed;
}

}  // namespace csv
