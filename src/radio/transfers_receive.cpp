// F3: the radio's whole memory into the image.
#include <cstring>

#include "console/screen.h"
#include "mainscreen/command_bar.h"
#include "memory/memory_image.h"
#include "radio/link.h"
#include "radio/progress_bar.h"
#include "radio/transfers.h"

namespace zq {

namespace {
constexpr int KEY_RECEIVE = 61;
// The image as it was before the transfer: a receive that fails part-way gives it back
// whole, so no file ever mixes two memories.
MemoryRecord ImageBefore[RECORD_COUNT];
// Set while the image may hold a mix of both memories; the program being ended then
// must put the old one back before it saves.
bool Receiving = false;

void PutImageBack() {
  std::memcpy(MemoryImage, ImageBefore, sizeof MemoryImage);
  Receiving = false;
}
}  // namespace

void AbortReceive() {
  if (Receiving) PutImageBack();
}

void ResetTransfers() { Receiving = false; }

int ReceiveMemory() {
  if (OpenLink(KEY_RECEIVE) != 0) return 0;
  std::memcpy(ImageBefore, MemoryImage, sizeof MemoryImage);
  Receiving = true;

  int headerRead = ReadRecord(11, 0);
  if (!headerRead || (Priority() & 0x0F) == 0) {
    ShowMessage(headerRead ? 1 : 0);
    PutImageBack();
    CloseLink(KEY_RECEIVE);
    return 0;
  }

  DrawShades(56);
  SetColours(15, 7);
  int ok = 1;
  int n = 0;
  for (int bank = 0; bank <= 10 && ok; ++bank) {
    for (int channel = 0; channel <= 9 && ok; ++channel, ++n) {
      ok = ReadRecord(bank, channel);
      DrawBarCell(65 - n / 2, ' ');
    }
  }
  WipeBar(56);
  CloseLink(KEY_RECEIVE);

  if (ok) {
    MemoryRecord& h = Header();
    SetMarks(h, BankMaskFromBits(h.RadioCode[1], h.RadioCode[2]));
    ImageChanged = 1;
    Receiving = false;
    return 1;
  }
  PutImageBack();
  ShowMessage(0);
  return 0;
}

}  // namespace zq
