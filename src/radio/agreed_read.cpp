#include "radio/agreed_read.h"

#include <cstring>

#include "console/screen.h"
#include "mainscreen/command_bar.h"
#include "memory/config.h"
#include "radio/link.h"
#include "radio/link_internal.h"
#include "radio/progress_bar.h"
#include "radio/transfers.h"

namespace zq {

uint8_t AgreedWire[RECORD_COUNT][18];
uint8_t Unagreed[RECORD_COUNT];
int UnagreedCount = 0;
int AgreedCount = 0;
int ExtraReads = 0;

namespace {

// The order of a receive: header, channels of banks 1 to 10, then the bank records.
int RecordAt(int n) { return n == 0 ? HEADER_RECORD : n - 1; }

enum class Outcome { Agreed, Unagreed, NoAnswer };

// Reads one record until two answers agree. A failed read leaves the radio anywhere in
// its packet and its answer perhaps still on the line: both settle in the silence.
Outcome ReadUntilAgreed(int index, uint8_t agreed[18]) {
  uint8_t answers[AGREE_MAX_READS][18];
  int answered = 0;
  uint8_t address = index == HEADER_RECORD ? 0x01 : ChannelAddress(index);
  for (int attempt = 0; attempt < AGREE_MAX_READS; ++attempt) {
    if (attempt >= 2) ++ExtraReads;
    if (!ReadAnswer(address, answers[answered])) {
      EchoPending = 0;
      LetLineFallSilent(BaudOfCode(Config.BaudCode));
      continue;
    }
    for (int i = 0; i < answered; ++i) {
      if (std::memcmp(answers[i], answers[answered], 18) == 0) {
        std::memcpy(agreed, answers[i], 18);
        return Outcome::Agreed;
      }
    }
    ++answered;
  }
  // Two answers that differ are noise; fewer is a radio that stopped answering.
  return answered >= 2 ? Outcome::Unagreed : Outcome::NoAnswer;
}
}  // namespace

int ReadAgreed(int key) { return ReadAgreedOf(key, nullptr); }

int ReadAgreedOf(int key, const uint8_t* which) {
  std::memset(Unagreed, 0, sizeof Unagreed);
  UnagreedCount = 0;
  AgreedCount = 0;
  ExtraReads = 0;
  int count = 0;
  for (int index = 0; index < RECORD_COUNT; ++index) count += !which || which[index];
  if (count == 0) return 1;
  if (OpenLink(key) != 0) return 0;
  int width = (count + 1) / 2;
  DrawShades(width);
  SetColours(15, 7);
  bool linkLost = false, improper = false;
  int done = 0;
  for (int n = 0; n < RECORD_COUNT && !linkLost && !improper; ++n) {
    int index = RecordAt(n);
    if (which && !which[index]) continue;
    Outcome got = ReadUntilAgreed(index, AgreedWire[index]);
    if (got == Outcome::Agreed) {
      ++AgreedCount;
      // A header without a priority channel is no ZQ5270's, as a receive finds.
      improper = index == HEADER_RECORD && (AgreedWire[index][0] & 0x0F) == 0;
    } else if (got == Outcome::Unagreed) {
      Unagreed[index] = 1;
      ++UnagreedCount;
    } else {
      linkLost = true;  // a radio that no longer answers at all: no use asking it more
    }
    DrawBarCell(BAR_COLUMN + width - 1 - done / 2, ' ');
    ++done;
  }
  WipeBar(width);
  CloseLink(key);
  if (linkLost || UnagreedCount > 0 || improper) {
    ShowMessage(improper || (linkLost && AgreedCount == 0 && AnswerLength > 0) ? 1 : 0);
    return 0;
  }
  return 1;
}

void StoreAgreed() {
  for (int index = 0; index < RECORD_COUNT; ++index) {
    StoreAnswer(MemoryImage[index], AgreedWire[index]);
  }
  MemoryRecord& h = Header();
  SetMarks(h, BankMaskFromBits(h.RadioCode[1], h.RadioCode[2]));
  ImageChanged = 1;
}

}  // namespace zq
