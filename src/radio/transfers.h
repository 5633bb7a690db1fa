// Moving the channel memory between the radio and the MemoryImage.
#pragma once
#include <cstdint>

#include "memory/memory_image.h"

namespace zq {

uint8_t ChannelAddress(int record);  // the address a record is written with
int ReceiveMemory();
// The program is being ended mid-receive: the image goes back to what it was before.
void AbortReceive();

void ResetTransfers();
// How a send (key 67) begins: writing straight after the probe, or, for the companion,
// reading the radio's header first, so that nothing is written to a radio that does not
// answer in full and the new stamp is never the one the radio holds. An update always
// reads the header.
enum class SendStart { Write, ReadHeaderFirst };
int SendMemory(int key, SendStart start = SendStart::Write);
// The record whose write packet the last SendMemory began last, or -1 before the first.
extern int SendingRecord;
int ReadRecord(int bank, int channel);
// The read request for address and the radio's 18-byte answer; 1 when it all came.
int ReadAnswer(uint8_t address, uint8_t answer[18]);
// The answer bytes the last ReadAnswer got (18 when it all came).
extern int AnswerLength;
// An answer into its record, as a receive stores it (Marks 0).
void StoreAnswer(MemoryRecord& r, const uint8_t answer[18]);
// The 18 bytes a send writes for the record (the header's BankBits from the BankMask).
void WireRecord(int index, uint8_t wire[18]);
void FormatStamp(char text[17]);

}  // namespace zq
