#include "radio/read_back.h"

#include <cstdio>
#include <cstring>

#include "console/screen.h"
#include "console/tones.h"
#include "mainscreen/command_bar.h"
#include "memory/config.h"
#include "radio/freq_plan.h"
#include "radio/link.h"
#include "radio/progress_bar.h"
#include "radio/transfers.h"

namespace zq {

uint8_t SentWire[RECORD_COUNT][18];
uint8_t SentRecord[RECORD_COUNT];
uint8_t ReadWire[RECORD_COUNT][18];
char VerifyLines[VERIFY_MAX_LINES][VERIFY_LINE_SIZE];
int VerifyLineCount = 0;
int VerifyRecordsRead = 0;
int VerifyRecordsSent = 0;

void ForgetSent() { std::memset(SentRecord, 0, sizeof SentRecord); }

void NoteSent(int index, const uint8_t packet[21]) {
  std::memcpy(SentWire[index], packet + 3, 18);
  SentRecord[index] = 1;
}

void NoteWholeImage() {
  for (int index = 0; index < RECORD_COUNT; ++index) {
    WireRecord(index, SentWire[index]);
    SentRecord[index] = 1;
  }
}

void DescribeRecord(int index, char* name, int size) {
  if (index == HEADER_RECORD) {
    std::snprintf(name, size_t(size), "Header");
  } else if (index >= 100) {
    std::snprintf(name, size_t(size), "Bank %d label", index - 100 + 1);
  } else {
    std::snprintf(name, size_t(size), "Bank %d channel %d", index / 10 + 1, index % 10 + 1);
  }
}

namespace {

void AddLine(int index, const char* field, const char* sent, const char* read) {
  if (VerifyLineCount >= VERIFY_MAX_LINES) return;
  char name[48];
  DescribeRecord(index, name, sizeof name);
  std::snprintf(VerifyLines[VerifyLineCount++], VERIFY_LINE_SIZE, "%s: %s sent %s, read %s", name,
                field, sent, read);
}

// A label as text in quotes; a character no terminal should act on shows as '?'.
void LabelText(const uint8_t packed[14], char* text) {
  char label[16];
  UnpackLabel(packed, label);
  text[0] = '"';
  for (int i = 0; i < 16; ++i) {
    unsigned char c = static_cast<unsigned char>(label[i]);
    text[1 + i] = c >= 0x20 && c < 0x7F ? char(c) : '?';
  }
  text[17] = '"';
  text[18] = 0;
}

void FreqText(const uint8_t code[3], char* text) {
  int32_t freq;
  DecodeFreq(code, &freq);
  if (freq < 0) {
    std::snprintf(text, 20, "code %02X%02X%02X", code[0], code[1], code[2]);
  } else {
    std::snprintf(text, 20, "%ld.%04ld", long(freq / 10000), long(freq % 10000));
  }
}

void CompareLabel(int index, const char* field, const uint8_t* sent, const uint8_t* read) {
  if (std::memcmp(sent, read, 14) == 0) return;
  char a[20], b[20];
  LabelText(sent, a);
  LabelText(read, b);
  AddLine(index, field, a, b);
}

void CompareByte(int index, const char* field, uint8_t sent, uint8_t read, uint8_t mask) {
  if (((sent ^ read) & mask) == 0) return;
  char a[8], b[8];
  std::snprintf(a, sizeof a, "%02X", sent & mask);
  std::snprintf(b, sizeof b, "%02X", read & mask);
  AddLine(index, field, a, b);
}

void CompareChannel(int index, const uint8_t* sent, const uint8_t* read) {
  if (std::memcmp(sent + 1, read + 1, 3) != 0) {
    char a[20], b[20];
    FreqText(sent + 1, a);
    FreqText(read + 1, b);
    AddLine(index, "frequency", a, b);
  }
  auto flag = [&](const char* field, uint8_t bit) {
    if (((sent[0] ^ read[0]) & bit) == 0) return;
    AddLine(index, field, sent[0] & bit ? "on" : "off", read[0] & bit ? "on" : "off");
  };
  flag("frequency in use", FLAG_HAS_FREQ);
  flag("lockout", FLAG_LOCKOUT);
  flag("secure", FLAG_SECURE);
  CompareByte(index, "flags", sent[0], read[0],
              uint8_t(~(FLAG_HAS_FREQ | FLAG_LOCKOUT | FLAG_SECURE)));
  CompareLabel(index, "label", sent + 4, read + 4);
}

// "bank 10 channel 5", or the byte in hexadecimal when it names no channel.
void PriorityText(uint8_t priority, char* text, size_t size) {
  int bank = priority >> 4, channel = priority & 0x0F;
  if (bank >= 1 && bank <= 10 && channel >= 1 && channel <= 10) {
    std::snprintf(text, size, "bank %d channel %d", bank, channel);
  } else {
    std::snprintf(text, size, "%02X", priority);
  }
}

// "1,3,10", or "none".
void BanksText(uint16_t mask, char* text, size_t size) {
  int n = std::snprintf(text, size, "%s", mask & 0x3FF ? "" : "none");
  for (int bank = 0; bank < 10; ++bank) {
    if (mask >> bank & 1)
      n += std::snprintf(text + n, size - size_t(n), n ? ",%d" : "%d", bank + 1);
  }
}

void CompareHeader(const uint8_t* sent, const uint8_t* read) {
  if (sent[0] != read[0]) {
    char a[24], b[24];
    PriorityText(sent[0], a, sizeof a);
    PriorityText(read[0], b, sizeof b);
    AddLine(HEADER_RECORD, "priority channel", a, b);
  }
  CompareByte(HEADER_RECORD, "byte 1", sent[1], read[1], 0xFF);
  uint16_t sentMask = BankMaskFromBits(sent[2], sent[3]);
  uint16_t readMask = BankMaskFromBits(read[2], read[3]);
  if (sentMask != readMask) {
    char a[24], b[24];
    BanksText(sentMask, a, sizeof a);
    BanksText(readMask, b, sizeof b);
    AddLine(HEADER_RECORD, "banks enabled", a, b);
  }
  CompareByte(HEADER_RECORD, "byte 3", sent[3], read[3], 0xCF);
  CompareLabel(HEADER_RECORD, "stamp", sent + 4, read + 4);
}

void Compare(int index, const uint8_t* sent, const uint8_t* read) {
  if (std::memcmp(sent, read, 18) == 0) return;
  if (index == HEADER_RECORD) return CompareHeader(sent, read);
  if (index < 100) return CompareChannel(index, sent, read);
  CompareByte(index, "bank byte 0", sent[0], read[0], 0xFF);
  if (std::memcmp(sent + 1, read + 1, 3) != 0) {
    char a[8], b[8];
    std::snprintf(a, sizeof a, "%02X%02X%02X", sent[1], sent[2], sent[3]);
    std::snprintf(b, sizeof b, "%02X%02X%02X", read[1], read[2], read[3]);
    AddLine(index, "bank bytes 1-3", a, b);
  }
  CompareLabel(index, "text", sent + 4, read + 4);
}

}  // namespace

void CompareReadBack() {
  VerifyLineCount = 0;
  for (int index = 0; index < RECORD_COUNT; ++index) {
    if (SentRecord[index]) Compare(index, SentWire[index], ReadWire[index]);
  }
}

int VerifyMemory(int key) {
  VerifyLineCount = 0;
  VerifyRecordsRead = 0;
  VerifyRecordsSent = 0;
  for (uint8_t s : SentRecord) VerifyRecordsSent += s;
  if (VerifyRecordsSent == 0) return 1;
  // The write link ended with the keyboard's unlock byte, whose echo is still on its way
  // at a real line's pace: taken by the probe, it would put every answer one byte out.
  // Its time (250 ms, as any byte is waited for) passes with the port given back.
  if (Config.PortFlags & CFG_UNLOCK_KEYBOARD) WaitTicks(5);
  if (OpenLink(key) != 0) return 0;
  int width = (VerifyRecordsSent + 1) / 2;
  DrawShades(width);
  SetColours(15, 7);
  int ok = 1;
  for (int index = 0; index < RECORD_COUNT && ok; ++index) {
    if (!SentRecord[index]) continue;
    uint8_t address = index == HEADER_RECORD ? 0x01 : ChannelAddress(index);
    uint8_t* answer = ReadWire[index];
    ok = ReadAnswer(address, answer);
    if (ok) Compare(index, SentWire[index], answer);
    DrawBarCell(BAR_COLUMN + width - 1 - VerifyRecordsRead / 2, ' ');
    VerifyRecordsRead += ok;
  }
  WipeBar(width);
  CloseLink(key);
  if (!ok) ShowMessage(0);
  return ok;
}

}  // namespace zq
