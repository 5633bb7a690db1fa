// Opening and closing the link for one transfer.
#include "radio/link.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "console/screen.h"
#include "console/tones.h"
#include "mainscreen/command_bar.h"
#include "memory/config.h"
#include "pc/uart.h"
#include "radio/link_internal.h"
#include "radio/serial_internal.h"
#include "radio/serial_port.h"

namespace zq {

uint16_t LinkOpen;
uint16_t EchoPending;
uint8_t PendingByte;
uint16_t LinkClean;

namespace {
constexpr int LABEL_NORMAL = 0;
constexpr int LABEL_BLINKING = 8;
}  // namespace

int32_t BaudOfCode(uint8_t code) {
  if (code == 0) return 110;
  if (code > 8) return 0;
  return int32_t(75 << code);
}

int PortProblemCount;
char PortProblems[PORT_PROBLEMS_KEPT][PORT_PROBLEM_SIZE];

namespace {
// Keeps what the host knows of a port it could not give ("in use by zq5270 (pid 1234)")
// for the exit's report, once for each reason.
void NotePortProblem(int port) {
  std::string why = pc::SerialPortProblem(port);
  if (why.empty()) return;
  std::string path = pc::SerialPortPath(port);
  std::string text = std::string(port == 0 ? "COM1" : "COM2") +
                     (path.empty() ? "" : " (" + path + ")") + ": " + why;
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
  }
  text.resize(std::min(text.size(), size_t(PORT_PROBLEM_SIZE - 1)));
  for (int i = 0; i < PortProblemCount; ++i) {
    if (text == PortProblems[i]) return;
  }
  if (PortProblemCount == PORT_PROBLEMS_KEPT) return;
  std::snprintf(PortProblems[PortProblemCount++], PORT_PROBLEM_SIZE, "%s", text.c_str());
}
}  // namespace

int OpenLink(int key) {
  int port = Config.PortFlags & PORT_MASK;
  int32_t baud = BaudOfCode(Config.BaudCode);
  // A code without a rate is refused here, before the port is touched.
  int status = baud ? InitPort(port, baud * 10, 0, 0, 3) : -1;
  if (status != 0) {
    MoveCursor(23, 12);
    SetColours(14, 0);
    ScreenPrintf("Failure to initialize serial port!");
    if (baud && (port == 0 || port == 1) && PortBase[port] == 0) NotePortProblem(port);
    ErrorTone();
    return 1;
  }
  LinkOpen = 1;
  SetModemLines(1);
  ShowCommandLabel(key, LABEL_BLINKING);
  // A transfer broken off just before may still have the radio's answers on the line;
  // after a clean end, at most the unlock byte's echo, which may have come already.
  LinkClean = 0;
  int64_t due = pc::SerialLateBytesDue(port);
  if (due < 0) {
    LetLineFallSilent(baud);
  } else if (due > 0) {
    DropLineFor(due);
  }
  static const uint8_t probe[4] = {0, 0, 0, 0};
  if (!ProbeRadio(probe, 4)) {
    CloseLink(key);
    return 1;
  }
  EchoPending = 0;
  LinkClean = 1;
  return 0;
}

void CloseLink(int key) {
  if (LinkOpen) {
    bool unlock = Config.PortFlags & CFG_UNLOCK_KEYBOARD;
    if (unlock) SendByte(CurrentPort, 0);
    // The next link on the port need not wait for a quiet line once the unlock byte's
    // echo has had its time.
    if (LinkClean && !EchoPending) {
      pc::SerialEndingCleanly(CurrentPort, unlock ? QuietMicros(BaudOfCode(Config.BaudCode)) : 0);
    }
    LinkClean = 0;
    LinkOpen = 0;
    if (RestorePort(CurrentPort) != 0) ScreenPrintf("#4\a");
    SetModemLines(0);
  }
  ShowCommandLabel(key, LABEL_NORMAL);
}

void AbortLink() {
  if (!LinkOpen) return;
  // A radio left locked would need its power cycled; inside a packet it would take the
  // unlock byte for a byte of that packet.
  bool unlock = Config.PortFlags & CFG_UNLOCK_KEYBOARD;
  FinishBrokenPacket(unlock);
  if (unlock) SendByte(CurrentPort, 0);
  LinkClean = 0;  // the radio may be in the middle of an answer
  LinkOpen = 0;
  RestorePort(CurrentPort);
  SetModemLines(0);
}

void ResetLink() {
  PortProblemCount = 0;
  LinkOpen = 0;
  LinkClean = 0;
  EchoPending = 0;
  PendingByte = 0;
}

}  // namespace zq
