// Reading back what a send wrote: every record the last SendMemory wrote (or every
// record of the image) is read again with the read request of the receive and compared,
// on the link, with what was sent. A right echo says the radio heard a byte, not what it
// stored, nor what was changed at its own keys since: only reading back shows that.
#pragma once
#include <cstdint>

#include "memory/memory_image.h"

namespace zq {

// The 18 bytes each record was last written with, and whether the last send wrote it.
extern uint8_t SentWire[RECORD_COUNT][18];
extern uint8_t SentRecord[RECORD_COUNT];
void ForgetSent();
void NoteSent(int index, const uint8_t packet[21]);
// Every record is to be read back and compared with what a send of the image writes.
void NoteWholeImage();
// The radio's answers of the last read back, for the records it read.
extern uint8_t ReadWire[RECORD_COUNT][18];

// The record in words: "Bank 1 channel 10", "Bank 10 label", "Header".
void DescribeRecord(int index, char* name, int size);

// One line for every field that reads back different from what was sent.
constexpr int VERIFY_LINE_SIZE = 160;
constexpr int VERIFY_MAX_LINES = 4 * RECORD_COUNT;
extern char VerifyLines[VERIFY_MAX_LINES][VERIFY_LINE_SIZE];
extern int VerifyLineCount;
extern int VerifyRecordsRead;  // of VerifyRecordsSent
extern int VerifyRecordsSent;

// Reads back the records noted (those of the last send, or all), on the link of the command key (63
// or 67). Returns 1 when every record was read (VerifyLines then tells what differs), 0 when the
// link failed (its message is on the message row). The image is not touched.
int VerifyMemory(int key);
// VerifyLines anew from the answers now in ReadWire (some of them read again since).
void CompareReadBack();

}  // namespace zq
