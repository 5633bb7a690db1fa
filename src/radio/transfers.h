// Moving the channel memory between the radio and the MemoryImage.
#pragma once
#include <cstdint>

namespace zq {

uint8_t ChannelAddress(int record);  // the address a record is written with
int ReceiveMemory();
// The program is being ended mid-receive: the image goes back to what it was before.
void AbortReceive();

void ResetTransfers();
int SendMemory(int key);
int ReadRecord(int bank, int channel);
// The read request for address and the radio's 18-byte answer; 1 when it all came.
int ReadAnswer(uint8_t address, uint8_t answer[18]);
void FormatStamp(char text[17]);

}  // namespace zq
