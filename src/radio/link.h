// Opening and closing the link, and the radio's echo-checked byte exchange.
#pragma once
#include <cstdint>

namespace zq {

extern uint16_t LinkOpen;

// The bit rate of a BaudCode, or 0 for a code that gives none.
int32_t BaudOfCode(uint8_t code);

int OpenLink(int key);
void CloseLink(int key);
int ReceiveByte(uint8_t* byte);
int SendChecked(const uint8_t* bytes, int count);
int CollectEcho();
int ProbeRadio(const uint8_t* bytes, int count);

void ResetLink();
// Gives the port back at once (the program is being ended mid-transfer).
void AbortLink();

}  // namespace zq
