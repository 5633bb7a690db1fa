// Placeholders until the real operations land; each is removed as it is written.
#include "radio/link.h"
#include "radio/serial_port.h"
#include "radio/transfers.h"

namespace zq {
int16_t CurrentPort = -1;
int InitPort(int, int32_t, int, int, int) { return -1; }
int InstallHandler(int, void (*)()) { return -1; }
int RestorePort(int) { return -1; }
void SendByte(int, uint8_t) {}
// -1 means no byte is waiting; it lies outside 0 to 255, so it cannot be mistaken for data.
int ReadByte(int) { return -1; }
void SetModemLines(int) {}
void ReceiveInterrupt() {}
void ResetSerialDriver() {}
uint16_t LinkOpen;
// Here 1 is the failure value, unlike SendChecked and ProbeRadio, where 0 is.
int OpenLink(int) { return 1; }
void CloseLink(int) {}
int ReceiveByte(uint8_t*) { return 0; }
int SendChecked(const uint8_t*, int) { return 0; }
int CollectEcho() { return 0; }
int ProbeRadio(const uint8_t*, int) { return 0; }
void ResetLink() {}
void AbortLink() {}
uint8_t ChannelAddress(int) { return 0; }
int ReceiveMemory() { return 0; }
int SendMemory(int) { return 0; }
int ReadRecord(int, int) { return 0; }
// Terminating at the first character leaves the caller a valid, empty string.
void FormatStamp(char text[17]) { text[0] = 0; }
}  // namespace zq
