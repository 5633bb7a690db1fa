// Formatted text at the cursor, character by character through the BIOS.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "console/screen.h"
#include "pc/dos.h"
#include "pc/video_bios.h"

namespace zq {

namespace {
constexpr int kMaxArguments = 6;
constexpr int kBufferSize = 82;  // one row and a little, with the terminator

[[noreturn]] void TooManyArguments(const char* format) {
  ClearScreen();
  char head[48];
  int n = std::snprintf(head, sizeof head, "Attempt more than  %d  arguments: [", kMaxArguments);
  pc::DosWriteStdout(head, size_t(n));
  pc::DosWriteStdout(format, std::strlen(format));
  pc::DosWriteStdout("]\n", 2);
  pc::DosExit(11);
}
}  // namespace

void ScreenPrintf(const char* format, ...) {
  int percents = 0;
  for (const char* p = format; *p; ++p) percents += *p == '%';
  if (percents > kMaxArguments) TooManyArguments(format);

  char text[kBufferSize];
  va_list args;
  va_start(args, format);
  int length = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (length < 0) return;
  if (length > kBufferSize - 1) length = kBufferSize - 1;

  // No control character is interpreted: each byte is drawn as its glyph.
  for (int i = 0; i < length; ++i) {
    pc::VideoWriteCharAttr(uint8_t(text[i]), CurrentAttr, 1);
    uint8_t row, column;
    pc::VideoGetCursorPos(row, column);
    pc::VideoSetCursorPos(row, uint8_t(column + 1));
  }
}

}  // namespace zq
