// The in-place entry editor for a channel's frequency and label and the bank label.
#pragma once
#include <cstdint>

namespace zq {

enum EditField : int16_t { FIELD_FREQ = 0, FIELD_LABEL = 1, FIELD_BANK_LABEL = 2 };

struct EditResult {
  int16_t ascii;
  int16_t scan;
};

EditResult EditEntry(int bank, int channel);

}  // namespace zq
