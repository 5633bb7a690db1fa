#include "cli/memory_edit.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "cli/differences.h"
#include "cli/memory_operand.h"
#include "cli/memory_text.h"
#include "cli/messages.h"
#include "cli/subcommand.h"
#include "memory/changed_records.h"
#include "memory/memory_image.h"
#include "radio/freq_plan.h"

namespace cli {

namespace {
bool BankHoldsFrequency(const zq::MemoryRecord* records, int bank) {
  for (int c = 0; c < 10; ++c) {
    if (HasFreq(records[bank * 10 + c])) return true;
  }
  return false;
}

// The valid rows of the band plan, joined where they meet: "29-54, 118-174 MHz".
std::string Bands() {
  std::string out;
  int32_t low = 0;
  // "low" is the limit of the last invalid row, where the next valid run begins. A valid row
  // followed by another valid one prints nothing; the last row of the run prints the whole range.
  // Frequencies count 100 Hz, so dividing by 10000 gives MHz.
  for (int row = 0; row < zq::BAND_ROWS; ++row) {
    const zq::BandRow& r = zq::BandTable[row];
    bool joins = row + 1 < zq::BAND_ROWS && zq::BandTable[row + 1].valid;
    if (r.valid && !joins) {
      // With a step of 50 and a limit of 540001 this gives 540000, shown as 54.
      int32_t high = (r.limit - 1) / r.step * r.step;  // the last step below the limit
      out += (out.empty() ? "" : ", ") + std::to_string(low / 10000) + "-" +
             std::to_string(high / 10000);
    }
    if (!r.valid) low = r.limit;
  }
  return out + " MHz";
}
}  // namespace

bool HasFreq(const zq::MemoryRecord& r) { return r.Flags & zq::FLAG_HAS_FREQ; }

// The order matters: LoadForEditing fills MemoryImage and the snapshot then copies it. Members are
// initialized in the order the class declares them, so file_ must stay declared before before_.
MemoryEdit::MemoryEdit(const std::string& operand)
    : file_(LoadForEditing(operand)), before_(TakeSnapshot()) {}

int MemoryEdit::Finish(bool dryRun) {
  if (!zq::MarkChangedRecords(before_.records, zq::MemoryImage).Any()) {
    Note(std::string(kProgramName) + ": " + file_.shown + ": nothing to change; left as it was");
    return 0;
  }
  if (dryRun) {
    HoldMemory(file_);  // what the save would refuse, the dry run refuses
    WriteOut(DifferencesText(Differences(before_, TakeSnapshot())));
    Note(std::string(kProgramName) + ": " + file_.shown + ": a dry run; nothing written");
    return 0;
  }
  SaveMemory(file_);
  try {
    WriteOut(DifferencesText(Differences(before_, TakeSnapshot())));
  } catch (const Failure& f) {
    // The edit is made and saved; only its report did not get out.
    if (!f.why.empty()) Complain(f.what, f.why);
  }
  return 0;
}

// The point is optional and may come last, as in "146.", but digits must stand before it. A second
// point ends up in the fraction and is refused there.
int32_t ParseFrequency(const std::string& text) {
  size_t dot = text.find('.');
  std::string whole = text.substr(0, dot);
  std::string fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
  bool digits = !whole.empty() && whole.size() <= 6 &&
                whole.find_first_not_of("0123456789") == std::string::npos &&
                fraction.find_first_not_of("0123456789") == std::string::npos;
  if (!digits) throw UsageError{"'" + Printable(text) + "' is no frequency in MHz (146.52)"};
  // The editor reads "146.52" as 146.5200 MHz; a whole number needs its point there.
  std::string typed = dot == std::string::npos ? text + "." : text;
  int32_t freq = 0;
  if (!zq::ParseFreqText(typed.c_str(), &freq)) {
    throw UsageError{"'" + Printable(text) + "' MHz is outside the radio's bands (" + Bands() +
                     ")"};
  }
  // In Hz, to tell a frequency that had to be moved onto the band's step.
  std::string micro = fraction.substr(0, 6);
  micro.resize(6, '0');
  // Digits past the sixth matter only when one is not zero: "146.5200000" passes without a note.
  bool beyondHz = fraction.size() > 6 && fraction.find_first_not_of('0', 6) != std::string::npos;
  // "146.52" gives 146000000 + 520000 Hz, equal to 1465200 * 100, so no note. "146.52001" gives
  // 146520010 Hz, which no count of 100 Hz can match, and is noted.
  if (beyondHz || std::stol(whole) * 1000000 + std::stol(micro) != long(freq) * 100) {
    zq::MemoryRecord r{};
    zq::SetFreq(r, freq);
    r.Flags = zq::FLAG_HAS_FREQ;
    Note(std::string(kProgramName) + ": '" + text + "' MHz is off the band's step: taken as " +
         FreqText(r));
  }
  return freq;
}

// The result fills all 16 characters and has no terminating zero, so it must be read with its
// length. The text is checked in full, also beyond the part that is cut off.
void ParseLabel(const std::string& text, const char* what, char label[16]) {
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u > 0x7E) {
      throw UsageError{std::string("the ") + what + " '" + Printable(text) +
                       "' holds a character the radio cannot hold (its labels are 7-bit text)"};
    }
  }
  std::memset(label, ' ', 16);
  std::memcpy(label, text.data(), std::min<size_t>(text.size(), 16));
  if (text.size() > 16) {
    Note(std::string(kProgramName) + ": the " + what + " is cut to 16 characters: '" +
         std::string(label, 16) + "'");
  }
}

// Takes the record index from 0: record 23 belongs to bit 2, bank 3. The channel must be tested
// for being empty before its flag is set, or its bank would never be enabled. A new frequency in a
// channel that had one leaves a disabled bank disabled.
void EnterFrequency(int record, int32_t freq) {
  zq::MemoryRecord& r = zq::MemoryImage[record];
  zq::SetFreq(r, freq);
  if (!HasFreq(r)) {
    r.Flags |= zq::FLAG_HAS_FREQ;
    zq::SetBankMask(uint16_t(zq::BankMask() | (1u << (record / 10))));
  }
  r.Flags &= uint8_t(~zq::FLAG_LOCKOUT);  // entering a frequency unlocks the channel
}

void ClearChannel(int record) {
  zq::MemoryRecord& r = zq::MemoryImage[record];
  // The assignment drops the other flags as well, among them the one for secure.
  r.Flags = zq::FLAG_LOCKOUT;
  std::memset(r.Label, ' ', sizeof r.Label);
}

void CopyChannel(zq::MemoryRecord& to, const zq::MemoryRecord& from) {
  std::memcpy(&to, &from, offsetof(zq::MemoryRecord, Marks));
}

// To be called after the moves, with the snapshot from before them. It only turns banks on: one
// that already held a frequency keeps its setting, and one that lost its last stays enabled.
void EnableBanksGainingFrequencies(const Snapshot& before) {
  for (int bank = 0; bank < 10; ++bank) {
    if (!BankHoldsFrequency(before.records, bank) && BankHoldsFrequency(zq::MemoryImage, bank)) {
      zq::SetBankMask(uint16_t(zq::BankMask() | (1u << bank)));
    }
  }
}

}  // namespace cli
