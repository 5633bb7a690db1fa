// The in-memory image of the radio's channel memory, and the current ".DAT" file.
#pragma once
#include <cstdint>

namespace zq {

// One 26-byte record. In a channel or bank record the fields are as named; in the
// header record Flags is the Priority, RadioCode[0] the radio's byte, RadioCode[1..2]
// the BankBits, Label the Stamp, and Marks carries the BankMask.
struct MemoryRecord {
  uint8_t Flags;
  uint8_t RadioCode[3];
  uint8_t Freq[4];  // signed 32-bit little-endian count of 100 Hz units
  char Label[16];
  uint8_t Marks[2];  // 16-bit little-endian
};
static_assert(sizeof(MemoryRecord) == 26);

constexpr int RECORD_COUNT = 111;
constexpr int IMAGE_SIZE = RECORD_COUNT * 26;  // 2886
constexpr int BANK_RECORD = 100;               // bank b is record BANK_RECORD + b
constexpr int HEADER_RECORD = 110;

enum : uint8_t {
  FLAG_LOCKOUT = 0x10,
  FLAG_HAS_FREQ = 0x20,
  FLAG_SECURE = 0x40,
};
constexpr uint16_t MARK_CHANGED = 0x1000;
constexpr uint16_t BANK_MASK_BITS = 0x03FF;

extern MemoryRecord MemoryImage[RECORD_COUNT];
// 1 while the image differs from its ".DAT" file.
extern uint16_t ImageChanged;

inline uint8_t* ImageBytes() { return reinterpret_cast<uint8_t*>(MemoryImage); }

int32_t GetFreq(const MemoryRecord& r);
void SetFreq(MemoryRecord& r, int32_t freq);
uint16_t GetMarks(const MemoryRecord& r);
void SetMarks(MemoryRecord& r, uint16_t marks);
void SetChanged(MemoryRecord& r);  // sets MARK_CHANGED
inline MemoryRecord& Header() { return MemoryImage[HEADER_RECORD]; }
inline uint8_t& Priority() { return Header().Flags; }
uint16_t BankMask();              // bits 0-9 of the header's Marks
void SetBankMask(uint16_t mask);  // keeps the header's other Marks bits
// BankBits <-> BankMask, in the radio's bit order.
uint16_t BankMaskFromBits(uint8_t byte2, uint8_t byte3);
void BankBitsFromMask(uint16_t mask, uint8_t& byte2, uint8_t& byte3);

// Resets the whole image to the defaults.
void ResetImage();

// dest (room for 80 characters) = the directory of ProgramPath, up to 8 characters of
// name, ".DAT".
void MakeDatPath(char* dest, const char* name);
// Whether a file can be made for the 8-byte name: a valid DOS name, so no blank in it,
// none in front, not empty, nothing a name cannot hold.
bool IsSavableName(const char* name);
// Whether the name's file could hold a memory: there is none yet, or it can be read and
// is empty or one image long (any other file is neither loaded nor overwritten).
bool CanHoldMemory(const char* name);
void LoadImage();
void SaveImageIfChanged();

// Holds the current memory file for this program, so that programs sharing the data
// folder leave it alone: 1 (also when the host cannot hold it at all, which the host
// reports), or 0 when another program has it open (named in ImageHolder, "zq5270 (pid
// 1234)"). Holding another file gives back the one held before.
int HoldImageFile();
extern char ImageHolder[192];  // room for pc::DOS_HOLDER_SIZE
// The current memory file is open in another program too (ImageHolder): kept for
// standard error at exit, where the screen is not the system's (its message row keeps
// the system's own texts). Each file and holder once, the first few.
void NoteImageShared();
constexpr int SHARED_IMAGES_KEPT = 8;
struct SharedImage {
  char DatPath[80];
  char Holder[192];
};
extern int SharedImageCount;
extern SharedImage SharedImages[SHARED_IMAGES_KEPT];
// The memory files (DOS paths) another program changed while this one had them loaded:
// each was saved over here, the host keeping what it held in the history.
constexpr int CHANGED_BEHIND_KEPT = 8;
extern int ChangedBehindCount;
extern char ChangedBehind[CHANGED_BEHIND_KEPT][80];
// For each: "" when what it held is in its history, else the copy it is in (printable).
extern char ChangedBehindKept[CHANGED_BEHIND_KEPT][128];
// Forgets what the memory files held and who changed them (power-on).
void ResetImageFiles();

// After a failed save: keeps the unsaved image in a recovery file (the ".DAT" path with
// ".SAV", else that name on the temporary drive T:). Writes the host path of the copy into where
// (room for 256, control characters shown as '?') and returns 1, or 0 when no copy could be made.
int KeepRecoveryCopy(char* where);

// The recovery copies KeepRecoveryCopy made in this run, for the report at exit: each
// stands for a memory not saved where it belongs. KeptCopyCount counts them all; the
// table holds the first KEPT_COPIES_NOTED.
struct KeptCopy {
  char DatPath[80];  // the memory file it could not be written to
  char Where[256];   // the copy's host path, printable
};
constexpr int KEPT_COPIES_NOTED = 16;
extern KeptCopy KeptCopies[KEPT_COPIES_NOTED];
extern int KeptCopyCount;
void ResetKeptCopies();

}  // namespace zq
