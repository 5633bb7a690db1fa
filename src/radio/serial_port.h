// The interrupt-driven 8250 UART driver for COM1 and COM2.
#pragma once
#include <cstdint>

namespace zq {

extern int16_t CurrentPort;

int InitPort(int port, int32_t rate, int parity, int stopBits, int wordLength);
int InstallHandler(int port, void (*handler)());
int RestorePort(int port);
void SendByte(int port, uint8_t byte);
int ReadByte(int port);
void SetModemLines(int on);
void ReceiveInterrupt();

void ResetSerialDriver();

}  // namespace zq
