// Reading one record from the radio into the image.
#include <cstring>

#include "memory/memory_image.h"
#include "radio/freq_plan.h"
#include "radio/link.h"
#include "radio/transfers.h"

namespace zq {

int AnswerLength = 0;

int ReadAnswer(uint8_t address, uint8_t answer[18]) {
  // Cleared before sending, so a request that fails on its echo counts as no answer in
  // ImproperOrFailed.
  AnswerLength = 0;
  const uint8_t request[3] = {0xDD, address, 0xEE};
  if (!SendChecked(request, 3)) return 0;
  // SendChecked leaves the last byte's echo unread; it must be taken here or it would land in
  // answer[0].
  if (!CollectEcho()) return 0;
  for (int i = 0; i < 18; ++i) {
    if (!ReceiveByte(&answer[i])) return 0;
    AnswerLength = i + 1;
  }
  return 1;
}

void StoreAnswer(MemoryRecord& r, const uint8_t answer[18]) {
  r.Flags = answer[0];
  std::memcpy(r.RadioCode, answer + 1, 3);
  int32_t freq;
  DecodeFreq(answer + 1, &freq);
  SetFreq(r, freq);
  UnpackLabel(answer + 4, r.Label);
  SetMarks(r, 0);
}

int ReadRecord(int bank, int channel) {
  int index;
  uint8_t address;
  if (bank == 11 && channel == 0) {
    index = HEADER_RECORD;
    address = 0x01;
  } else if (bank >= 0 && bank <= 10 && channel >= 0 && channel <= 9) {
    index = bank * 10 + channel;
    // Both digits are stored one higher: bank 3, channel 4 is record 34 at address 0x45.
    address = uint8_t(((bank + 1) << 4) | (channel + 1));
  } else {
    return 0;
  }
  uint8_t answer[18];
  // The record is changed only once all 18 bytes have come.
  if (!ReadAnswer(address, answer)) return 0;
  StoreAnswer(MemoryImage[index], answer);
  return 1;
}

}  // namespace zq
