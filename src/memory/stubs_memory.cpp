// Placeholders until the real operations land; each is removed as it is written.
#include <cstring>

#include "memory/config.h"
#include "memory/memory_image.h"

namespace zq {
MemoryRecord MemoryImage[RECORD_COUNT];
uint16_t ImageChanged;
ConfigRecord Config;
char ProgramPath[80];
char ConfigPath[80];
uint16_t ConfigChanged;
uint16_t MonoSwitch;
uint16_t ConfigWriteFailed;
// Record 1 starts at byte 26, putting its Freq at byte 30, so memcpy is used rather than an
// int32_t access that needs alignment.
int32_t GetFreq(const MemoryRecord& r) { int32_t f; std::memcpy(&f, r.Freq, 4); return f; }
void SetFreq(MemoryRecord& r, int32_t f) { std::memcpy(r.Freq, &f, 4); }
uint16_t GetMarks(const MemoryRecord& r) { return uint16_t(r.Marks[0] | (r.Marks[1] << 8)); }
void SetMarks(MemoryRecord& r, uint16_t m) { r.Marks[0] = uint8_t(m); r.Marks[1] = uint8_t(m >> 8); }
// The OR keeps the other marks, so a second call changes nothing.
void SetChanged(MemoryRecord& r) { SetMarks(r, GetMarks(r) | MARK_CHANGED); }
uint16_t BankMask() { return GetMarks(Header()) & BANK_MASK_BITS; }
// Bits 10-15 of the header's Marks survive and those of m are dropped: Marks 0x1001 with m 0x0403
// becomes 0x1003.
void SetBankMask(uint16_t m) { SetMarks(Header(), uint16_t((GetMarks(Header()) & ~BANK_MASK_BITS) | (m & BANK_MASK_BITS))); }
uint16_t BankMaskFromBits(uint8_t, uint8_t) { return 0; }
void BankBitsFromMask(uint16_t, uint8_t&, uint8_t&) {}
void ResetImage() { std::memset(MemoryImage, 0, sizeof MemoryImage); }
void MakeDatPath(char* dest, const char*) { dest[0] = 0; }
void LoadImage() {}
void SaveImageIfChanged() {}
// Leaves where an empty string, so a caller may read it even on 0.
int KeepRecoveryCopy(char* where) { where[0] = 0; return 0; }
int OpenConfig(int, char**) { return 1; }
void CloseConfig() {}
void ResetConfig() {}
}  // namespace zq
