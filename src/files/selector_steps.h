// The file selector's inner steps, shared between its files.
#pragma once
#include <cstdint>

#include "files/typed_name.h"

namespace zq {

struct SelectorState {
  TypedName name;
  bool listMode;
  int result;  // 0 unchanged, 1 current file deleted, 2 a file chosen
  bool leave;
  bool noteShown;  // a refusal stands on the message row until the next key
};

// The name Enter takes: the highlighted one in list mode, else the typed one.
void ChosenName(const SelectorState& s, char (&fileName)[8]);

// Key handling; sets leave (and result 2 for Enter).
void SelectorOrdinaryKey(SelectorState& s, uint8_t ascii);
void SelectorExtendedKey(SelectorState& s, uint8_t scan);

// F6 and F8 with a non-empty catalogue.
void AskAndDeleteHighlighted(SelectorState& s);
void PrintHighlighted();

// The leaving sequence; returns the selector's result.
int LeaveSelector(SelectorState& s);

}  // namespace zq
