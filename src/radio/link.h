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

// Why the ports a link could not take were refused, as the host told it
// ("COM1 (/dev/ttyUSB0): in use by zq5270-cli (pid 1234)"), for standard error at
// exit: the message row keeps the system's own text. Distinct reasons only, the first
// few kept.
constexpr int PORT_PROBLEMS_KEPT = 4;
constexpr int PORT_PROBLEM_SIZE = 160;
extern int PortProblemCount;
extern char PortProblems[PORT_PROBLEMS_KEPT][PORT_PROBLEM_SIZE];

void ResetLink();
// Gives the port back at once (the program is being ended mid-transfer).
void AbortLink();

}  // namespace zq
