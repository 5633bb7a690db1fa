// Reading the radio when one read cannot be believed: the link has no checksum, so a bit
// flipped on a long or unshielded cable gives a wrong frequency or label without a word.
// Every record is read until two reads agree, within a bound; a read that fails on the
// way (a wrong echo, a short answer) is tried again after the line falls silent.
#pragma once
#include <cstdint>

#include "memory/memory_image.h"

namespace zq {

// Reads of one record, the failed ones included, before it is given up.
constexpr int AGREE_MAX_READS = 6;

// The answers two reads agreed on, for every record of the last ReadAgreed.
extern uint8_t AgreedWire[RECORD_COUNT][18];
// The records of the last ReadAgreed that were answered but never the same way twice.
extern uint8_t Unagreed[RECORD_COUNT];
extern int UnagreedCount;
extern int AgreedCount;  // records agreed on
extern int ExtraReads;   // reads beyond the two each record takes, failed ones included

// All 111 records (header, channels, banks), on the link of the command key. Returns 1
// when every record was agreed on; 0 when the link failed (its message on the message
// row) or records never agreed (UnagreedCount; "Radio link failed!" on the row). The
// image is not touched.
int ReadAgreed(int key);
// The same for the records marked in which (all when null), in the order of a receive.
int ReadAgreedOf(int key, const uint8_t* which);

// After a ReadAgreed that succeeded: the agreed records into the image, as a receive
// stores them (ImageChanged set).
void StoreAgreed();

}  // namespace zq
