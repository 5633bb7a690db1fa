// Placeholders until the real operations land; each is removed as it is written.
#include "radio/freq_plan.h"
#include "radio/link.h"
#include "radio/serial_port.h"
#include "radio/transfers.h"

namespace zq {
const BandRow BandTable[14] = {};
int ParseFreqText(const char*, int32_t*) { return 0; }
int32_t RoundToStep(int32_t f, uint16_t) { return f; }
void EncodeFreq(int32_t, uint8_t code[3]) { code[0] = code[1] = code[2] = 0; }
void DecodeFreq(const uint8_t*, int32_t* f) { *f = 0; }
void PackLabel(const char*, uint8_t packed[14]) { for (int i = 0; i < 14; ++i) packed[i] = 0; }
void UnpackLabel(const uint8_t*, char label[16]) { for (int i = 0; i < 16; ++i) label[i] = ' '; }
int16_t CurrentPort = -1;
int InitPort(int, int32_t, int, int, int) { return -1; }
int InstallHandler(int, void (*)()) { return -1; }
int RestorePort(int) { return -1; }
void SendByte(int, uint8_t) {}
int ReadByte(int) { return -1; }
void SetModemLines(int) {}
void ReceiveInterrupt() {}
void ResetSerialDriver() {}
uint16_t LinkOpen;
int OpenLink(int) { return 1; }
void CloseLink(int) {}
int ReceiveByte(uint8_t*) { return 0; }
int SendChecked(const uint8_t*, int) { return 0; }
int CollectEcho() { return 0; }
int ProbeRadio(const uint8_t*, int) { return 0; }
void ResetLink() {}
uint8_t ChannelAddress(int) { return 0; }
int ReceiveMemory() { return 0; }
int SendMemory(int) { return 0; }
int ReadRecord(int, int) { return 0; }
void FormatStamp(char text[17]) { text[0] = 0; }
}  // namespace zq
