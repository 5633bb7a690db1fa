// The sorted catalogue of memory files beside the program.
#pragma once
#include <cstdint>

namespace zq {

struct Catalogue {
  char names[100][8];
  int16_t count;
  int16_t current;
  int16_t highlight;
  int16_t highlightRow;
};
extern Catalogue FileCatalogue;

void ScanCatalogue();

}  // namespace zq
