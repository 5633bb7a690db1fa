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

// Back to the state at program load (tests run the program many times).
void ResetFileCatalogue();

}  // namespace zq
