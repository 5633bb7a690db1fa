// The two-page listing of a memory file: banks 1 to 5, then 6 to 10.
#include "files/listing.h"

#include <cstring>

#include "console/screen.h"
#include "console/tones.h"
#include "files/listing_lines.h"
#include "mainscreen/command_bar.h"
#include "memory/memory_image.h"
#include "pc/dos.h"
#include "pc/idle.h"
#include "pc/keyboard.h"
#include "radio/transfers.h"

namespace zq {

namespace {

// A buffer of its own, so the image in use is never touched.
MemoryRecord ListingBuffer[RECORD_COUNT];

bool LoadListingBuffer(const char* path) {
  int handle = pc::DosOpen(path, pc::DOS_READ);
  if (handle < 0) return false;
  std::memset(ListingBuffer, 0, sizeof ListingBuffer);
  pc::DosRead(handle, ListingBuffer, uint16_t(sizeof ListingBuffer));
  pc::DosClose(handle);
  return true;
}

// Each returns non-zero once the printer has failed (the message is shown).
int SendLine(const char* text) { return SendToPrinter(text) || SendLineEnd(); }

int SendPageHeading(const char* name, int page, const char* date) {
  char line[kListingLineSize];
  FormatHeadingLine1(line, name, page);
  if (SendLine(line)) return 1;
  FormatHeadingLine2(line, ListingBuffer[HEADER_RECORD].Label, date);
  return SendLine(line) || SendLineEnd() || SendLine(kListingColumnHeader);
}

// A key stops the listing; it is consumed with its scan code. The idle call lets the
// host hand over keys typed meanwhile (it does not sleep for this reason).
bool StopKeyPressed() {
  pc::Idle(pc::Wait::Printer);
  if (!pc::DosKeyAvailable()) return false;
  if (pc::DosReadKey() == 0) pc::DosReadKey();
  return true;
}

}  // namespace

void PrintListing(const char* path, const char* name) {
  HideCursor();
  uint8_t status = InitPrinter();
  if ((status & PRINTER_ERROR_BITS) || !(status & pc::PRN_SELECTED)) {
    ShowMessage(2);
    return;
  }
  if (!LoadListingBuffer(path)) {
    ErrorTone();
    return;
  }

  char stamp[17] = {};
  FormatStamp(stamp);
  char date[14] = {};
  std::memcpy(date, stamp, 13);

  uint8_t priority = ListingBuffer[HEADER_RECORD].Flags;
  int priorityIndex = (priority >> 4) * 10 + (priority & 0x0F) - 11;

  // A printer that failed ends the listing: one that timed out would only be waited
  // for again, text after text, and one that refused a character would sound the error
  // tone for each of the two hundred texts still to come.
  char line[kListingLineSize];
  for (int i = 0; i < 100; ++i) {
    if (StopKeyPressed()) return;
    int bank = i / 10, channel = i % 10;
    if (channel == 0) {
      if (i == 0 || i == 50) {
        if (i == 50 && SendToPrinter("\f")) return;
        if (SendPageHeading(name, i == 0 ? 1 : 2, date)) return;
      }
      FormatBankLine(line, bank, ListingBuffer[BANK_RECORD + bank]);
      if (SendLine(line)) return;
    }
    FormatChannelLine(line, channel, i == priorityIndex, ListingBuffer[i]);
    if (SendLine(line)) return;
  }
  if (SendToPrinter("\f")) return;
  // A spooler says only at the end whether it took the job.
  if (EndPrintJob() & PRINTER_ERROR_BITS) ShowMessage(3);
}

void ResetListing() { std::memset(ListingBuffer, 0, sizeof ListingBuffer); }

}  // namespace zq
