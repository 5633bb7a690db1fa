// Reading back what a send wrote: every record the last SendMemory wrote is read again
// with the read request of the receive and compared, on the link, with what was sent.
// A packet the radio took only in part can make it store the next packet's bytes in
// another record while every echo was right; only reading back shows that.
#pragma once
#include <cstdint>

#include "memory/memory_image.h"

namespace zq {

// The 18 bytes each record was last written with, and whether the last send wrote it.
extern uint8_t SentWire[RECORD_COUNT][18];
extern uint8_t SentRecord[RECORD_COUNT];
void ForgetSent();
void NoteSent(int index, const uint8_t packet[21]);

// The record as the screen and the listing name it: "Bank 1 channel 10", "Bank 0 label",
// "Header".
void DescribeRecord(int index, char* name, int size);

// One line for every field that reads back different from what was sent.
constexpr int VERIFY_LINE_SIZE = 100;
constexpr int VERIFY_MAX_LINES = 4 * RECORD_COUNT;
extern char VerifyLines[VERIFY_MAX_LINES][VERIFY_LINE_SIZE];
extern int VerifyLineCount;
extern int VerifyRecordsRead;  // of VerifyRecordsSent
extern int VerifyRecordsSent;

// Reads back the records of the last send, on the link of the command key (63 or 67).
// Returns 1 when every record was read (VerifyLines then tells what differs), 0 when
// the link failed (its message is on the message row). The image is not touched.
int VerifyMemory(int key);

}  // namespace zq
