/*
 * Edits a name in a fixed field of eight characters, padded with blanks and ended by a zero at
 * text[8]. The position stays within 0 to 7, which keeps every store and shift off that zero.
 * Config holds names padded with zeros instead, so the first two functions convert between the
 * forms.
 */
#include "files/typed_name.h"

#include <cstring>

#include "memory/config.h"

namespace zq {

void TypedNameFromConfig(TypedName& name) {
  std::memset(name.text, ' ', 8);
  name.text[8] = 0;
  for (int i = 0; i < 8 && Config.FileName[i] != 0; ++i) name.text[i] = Config.FileName[i];
  name.position = 0;
}

void TypedNameToFileName(const TypedName& name, char (&fileName)[8]) {
  std::memcpy(fileName, name.text, 8);
  // Only trailing blanks become zeros; inner ones remain part of the name.
  for (int i = 7; i >= 0 && fileName[i] == ' '; --i) fileName[i] = 0;
}

bool NameCharAllowed(uint8_t ch) {
  if (ch < 32 || ch == 127) return false;
  return std::strchr("\\/:*?\"<>|.+,;=[]", ch) == nullptr;
}

void StoreNameChar(TypedName& name, uint8_t ch) {
  if (ch >= 'a' && ch <= 'z') ch = uint8_t(ch - 'a' + 'A');
  name.text[name.position] = char(ch);
  if (name.position < 7) ++name.position;
}

void InsertNameBlank(TypedName& name) {
  // The last character drops out; at position 7 nothing moves.
  std::memmove(name.text + name.position + 1, name.text + name.position, size_t(7 - name.position));
  name.text[name.position] = ' ';
}

void DeleteNameChar(TypedName& name) {
  std::memmove(name.text + name.position, name.text + name.position + 1, size_t(7 - name.position));
  name.text[7] = ' ';
}

void BackspaceName(TypedName& name) {
  if (name.position == 0) return;
  --name.position;
  DeleteNameChar(name);
}

void EndOfName(TypedName& name) {
  int last = 7;
  while (last >= 0 && name.text[last] == ' ') --last;
  // Just past the last character, but on it when the name is full.
  name.position = last < 0 ? 0 : (last + 1 > 7 ? 7 : last + 1);
}

}  // namespace zq
