// F5 and F9: marked records (or all of them) to the radio, stamped.
#include <cstring>

#include "console/screen.h"
#include "console/tones.h"
#include "mainscreen/command_bar.h"
#include "mainscreen/display.h"
#include "memory/memory_image.h"
#include "radio/link.h"
#include "radio/progress_bar.h"
#include "radio/read_back.h"
#include "radio/transfers.h"

namespace zq {

int SendingRecord = -1;

namespace {
constexpr int KEY_UPDATE = 63;

bool Marked(const MemoryRecord& r) { return GetMarks(r) & MARK_CHANGED; }
void ClearMark(MemoryRecord& r) { SetMarks(r, uint16_t(GetMarks(r) & ~MARK_CHANGED)); }

// 0xCC, the address, 0xEE, then the record's 18 bytes on the link.
void BuildWritePacket(int index, uint8_t packet[21]) {
  if (index == HEADER_RECORD) {
    MemoryRecord& h = Header();
    BankBitsFromMask(BankMask(), h.RadioCode[1], h.RadioCode[2]);
  }
  packet[0] = 0xCC;
  packet[1] = ChannelAddress(index);
  packet[2] = 0xEE;
  WireRecord(index, packet + 3);
}

// Reads the radio's header aside, leaving the image's header as it was. Returns 1 with
// radioStamp filled, else shows why and returns 0. An update relies on the header and
// refuses an improper one; a send is what puts a proper one there.
int ReadRadioHeader(int key, char radioStamp[16]) {
  MemoryRecord kept = Header();
  int read = ReadRecord(11, 0);
  MemoryRecord radio = Header();
  Header() = kept;
  if (!read || (key == KEY_UPDATE && (radio.Flags & 0x0F) == 0)) {
    ShowMessage(read ? 1 : 0);
    return 0;
  }
  std::memcpy(radioStamp, radio.Label, 16);
  return 1;
}

// Where the radio's stamp is known, a stamp it does not hold already: two memories sent
// within one second would otherwise carry the same one, and an update could not tell
// them apart. A full send that did not read it needs no guard: its 111 packets take
// longer than a second at every speed, so it cannot repeat a stamp of its own.
void MakeNewStamp(const char* radioStamp) {
  char stamp[17];
  for (;;) {
    FormatStamp(stamp);
    if (!radioStamp || std::memcmp(stamp, radioStamp, 16) != 0) break;
    WaitTicks(1);
  }
  std::memcpy(Header().Label, stamp, 16);
}
}  // namespace

int SendMemory(int key, SendStart start) {
  ForgetSent();
  SendingRecord = -1;
  if (OpenLink(key) != 0) return 0;
  // An update needs the radio's stamp; a send writes straight after the probe.
  bool readHeader = key == KEY_UPDATE || start == SendStart::ReadHeaderFirst;
  char radioStamp[16];
  if (readHeader && !ReadRadioHeader(key, radioStamp)) {
    CloseLink(key);
    return 0;
  }
  bool all = key != KEY_UPDATE || std::memcmp(radioStamp, Header().Label, 16) != 0;
  if (all) {
    for (MemoryRecord& r : MemoryImage) SetChanged(r);
  }
  int count = 0;
  for (const MemoryRecord& r : MemoryImage) count += Marked(r);
  if (count == 0) {
    CloseLink(key);
    return 1;
  }

  MakeNewStamp(readHeader ? radioStamp : nullptr);
  SetChanged(Header());
  DrawStamp();

  int width = (count + 2) / 2;
  SetColours(15, 7);
  MoveCursor(23, 10);
  ScreenPrintf("%*s", width, "");
  SetColours(4, 7);
  int ok = 1;
  int sent = 0;
  for (int index = 0; index < RECORD_COUNT; ++index) {
    MemoryRecord& r = MemoryImage[index];
    if (!Marked(r)) continue;
    uint8_t packet[21];
    BuildWritePacket(index, packet);
    SendingRecord = index;
    if (!SendChecked(packet, 21)) {
      ok = 0;
      break;
    }
    NoteSent(index, packet);
    DrawBarCell(10 + sent / 2, SHADE);
    ClearMark(r);
    ++sent;
  }
  ImageChanged = 1;
  WipeBar(width);
  // After a failed packet the link is known bad; waiting for one more echo adds nothing.
  if (ok) ok = CollectEcho();
  CloseLink(key);
  if (!ok) ShowMessage(0);
  return ok;
}

}  // namespace zq
