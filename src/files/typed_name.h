// The file selector's name field: always 8 characters, edited at a position 0..7.
#pragma once
#include <cstdint>

namespace zq {

struct TypedName {
  char text[9];  // 8 characters and a zero byte
  int position;
};

// From the FileName of the configuration: its characters up to a zero byte, then blanks.
void TypedNameFromConfig(TypedName& name);
// The FileName form: trailing blanks become zero bytes; blanks before the last
// character stay.
void TypedNameToFileName(const TypedName& name, char (&fileName)[8]);

// Whether ch may stand in a memory file's name: nothing that could name another
// directory, drive, device or a pattern. Blanks are allowed.
bool NameCharAllowed(uint8_t ch);

// Stores ch (a..z upper-cased) at the position and moves on, staying on the eighth.
void StoreNameChar(TypedName& name, uint8_t ch);
void InsertNameBlank(TypedName& name);  // the eighth character is lost
void DeleteNameChar(TypedName& name);   // a blank enters at the end
void BackspaceName(TypedName& name);    // nothing at position 0
void EndOfName(TypedName& name);        // after the last non-blank, at most 7

}  // namespace zq
