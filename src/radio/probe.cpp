// Finding out whether a radio answers on the line.
#include "console/screen.h"
#include "console/tones.h"
#include "radio/link.h"
#include "radio/serial_port.h"

namespace zq {

int ProbeRadio(const uint8_t* bytes, int count) {
  SetColours(14, 0);
  MoveCursor(23, 12);
  ScreenPrintf("Attempting to link to radio... ");
  // One matching echo is enough, and the bytes after it are not sent. On a silent line each byte
  // costs a full ReceiveByte wait, about a second for four.
  for (int i = 0; i < count; ++i) {
    SendByte(CurrentPort, bytes[i]);
    uint8_t echo;
    if (ReceiveByte(&echo) && echo == bytes[i]) {
      MoveCursor(23, 12);
      ScreenPrintf("%31s", "");
      return 1;
    }
  }
  ScreenPrintf("Unsuccessful!");
  ErrorTone();
  return 0;
}

}  // namespace zq
