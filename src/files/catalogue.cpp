// Finds the memory files beside the program: ".DAT" files of exactly one image's size.
#include "files/catalogue.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "memory/config.h"
#include "memory/memory_image.h"
#include "pc/dos.h"

namespace zq {

Catalogue FileCatalogue;

namespace {

// The program's directory followed by "*.DAT".
void MakePattern(char (&pattern)[80]) {
  std::memset(pattern, 0, sizeof pattern);
  std::memcpy(pattern, ProgramPath, std::min(sizeof ProgramPath, sizeof pattern) - 1);
  char* slash = std::strrchr(pattern, '\\');
  // Without any backslash the search goes to the root of the current drive.
  size_t dirLength = slash ? size_t(slash - pattern) + 1 : 0;
  if (dirLength == 0) {
    std::strcpy(pattern, "\\");
    dirLength = 1;
  }
  if (dirLength + 6 > sizeof pattern) dirLength = sizeof pattern - 6;
  std::strcpy(pattern + dirLength, "*.DAT");
}

int CompareNames(const void* a, const void* b) {
  return std::strncmp(static_cast<const char*>(a), static_cast<const char*>(b), 8);
}

}  // namespace

void ScanCatalogue() {
  Catalogue& c = FileCatalogue;
  char pattern[80];
  MakePattern(pattern);

  c.count = 0;
  pc::DosFindData found;
  bool first = true;
  while (c.count < 100) {
    int status = first ? pc::DosFindFirst(pattern, 0, found) : pc::DosFindNext(found);
    first = false;
    if (status != 0) break;
    if (found.size != uint32_t(IMAGE_SIZE)) continue;
    char* entry = c.names[c.count];
    std::memset(entry, 0, 8);
    for (int i = 0; i < 8 && found.name[i] != 0 && found.name[i] != '.'; ++i) {
      entry[i] = found.name[i];
    }
    ++c.count;
  }

  // strncmp compares as unsigned bytes, so digits sort before letters and AB before ABC.
  std::qsort(c.names, size_t(c.count), 8, CompareNames);

  c.current = -1;
  for (int i = 0; i < c.count; ++i) {
    if (std::memcmp(c.names[i], Config.FileName, 8) == 0) {
      c.current = int16_t(i);
      break;
    }
  }
  c.highlight = c.current >= 0 ? c.current : 0;
  c.highlightRow = c.highlight <= 9 ? c.highlight : 9;
}

void ResetFileCatalogue() { std::memset(&FileCatalogue, 0, sizeof FileCatalogue); }

}  // namespace zq
