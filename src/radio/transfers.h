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
void FormatStamp(char text[17]);

}  // namespace zq
