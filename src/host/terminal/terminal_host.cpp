#include "host/terminal/terminal_host.h"

#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "host/serial/com_port.h"
#include "host/serial/serial_device.h"
#include "host/signals/signals.h"
#include "host/sound/sound_alsa.h"
#include "host/sound/speaker_console.h"
#include "host/terminal/colour_depth.h"
#include "host/terminal/linux_console.h"
#include "host/terminal/screen_text.h"
#include "host/terminal/terminal_mode.h"
#include "pc/memory.h"

namespace host {

namespace {
std::string Env(const char* name, const char* dflt = "") {
  const char* v = std::getenv(name);
  return v && *v ? v : dflt;
}

CursorStyle StyleFor(const std::string& term) {
  if (term.rfind("linux", 0) == 0) return CursorStyle::kLinux;
  // Real VT100 / VT220 terminals and dumb ones know no cursor shapes.
  if (term.rfind("vt1", 0) == 0 || term.rfind("vt2", 0) == 0 || term == "dumb") {
    return CursorStyle::kNone;
  }
  return CursorStyle::kDecscusr;
}

// Text held while the terminal is ours is printed after; a runaway writer cannot make
// it grow without end.
constexpr size_t kMaxHeld = 1 << 20;
}  // namespace

TerminalHost::TerminalHost()
    : term_(Env("TERM")),
      renderer_(ChooseColourDepth(std::getenv("COLORTERM"), std::getenv("TERM")),
                StyleFor(Env("TERM"))) {
  linuxConsole_ = term_.rfind("linux", 0) == 0;
  struct utsname uts;
  bool consoleAlt = uname(&uts) == 0 && ConsoleHasAlternateScreen(uts.release);
  altScreen_ =
      linuxConsole_ ? consoleAlt : !(term_.rfind("vt1", 0) == 0 || term_.rfind("vt2", 0) == 0);
  renderer_.SetMonoShades(linuxConsole_);
  renderer_.SetLightGreyNearWhite(!linuxConsole_);
  InstallSignalHandlers();
  serial_[0] = MakeComPort(0);
  serial_[1] = MakeComPort(1);
  printer_ = MakePrinter(std::getenv("ZQ5270_PRINTER"));
}

TerminalHost::~TerminalHost() {
  SoundConsoleSpeaker(false, 0);
  GiveBack();
  FlushHeld();
  SetConsoleSpeaker(-1);
  if (ownFd_) close(inFd_);
}

pc::LocalTime TerminalHost::Now() { return pc::LocalNow(); }

void TerminalHost::Hold(int handle, const char* data, size_t n) {
  if (heldBytes_ + n > kMaxHeld) n = kMaxHeld - heldBytes_;
  if (n == 0) return;
  if (held_.empty() || held_.back().handle != handle) held_.push_back({handle, ""});
  held_.back().text.append(data, n);
  heldBytes_ += n;
}

void TerminalHost::FlushHeld() {
  for (const HeldText& h : held_) WriteAll(h.handle, h.text.data(), h.text.size());
  held_.clear();
  heldBytes_ = 0;
}

void TerminalHost::Output(int handle, const char* data, size_t n) {
  if (handle != 1 && handle != 2) return;
  if (!taken_) {
    WriteAll(handle, data, n);
    return;
  }
  if (handle == 2) return Hold(2, data, n);
  // The bell rings on the terminal now; other text waits until the screen is given back.
  size_t start = 0;
  for (size_t i = 0; i < n; ++i) {
    if (data[i] != '\a') continue;
    Hold(1, data + start, i - start);
    WriteAll(outFd_, "\a", 1);
    start = i + 1;
  }
  Hold(1, data + start, n - start);
}

void TerminalHost::Speaker(bool on, uint16_t divisor) {
  speakerOn_ = on;
  speakerDivisor_ = divisor;
  // The console has a speaker of its own; elsewhere the sound card plays the tone.
  if (linuxConsole_) {
    SoundConsoleSpeaker(on, divisor);
  } else {
    SoundCardSpeaker(on, divisor);
  }
}

pc::SerialDevice* TerminalHost::Serial(int port) {
  if (port < 0 || port > 1) return nullptr;
  return serial_[port].get();
}

uint8_t TerminalHost::PrinterInit() {
  if (!printer_) return pc::PRN_TIMEOUT | pc::PRN_IO_ERROR;
  printJob_ = true;
  return printer_->Init();
}

uint8_t TerminalHost::PrinterWrite(uint8_t ch) {
  if (!printer_) return pc::PRN_TIMEOUT | pc::PRN_IO_ERROR;
  printJob_ = true;
  return printer_->Write(ch);
}

uint8_t TerminalHost::PrinterFinish() {
  if (!printer_) return pc::PRN_TIMEOUT | pc::PRN_IO_ERROR;
  return printer_->Finish();
}

void TerminalHost::ProgramEnded(int) {
  SoundConsoleSpeaker(false, 0);
  SoundCardSpeaker(false, 0);
  speakerOn_ = false;
  if (printer_ && printJob_) printer_->EndJob();
  printJob_ = false;
  if (taken_) {
    GiveBack();
  } else if (!everTaken_) {
    // A message the program drew before it ever waited (an improper configuration).
    std::string text = ScreenTextLines(pc::VideoCells());
    WriteAll(1, text.data(), text.size());
  }
  FlushHeld();
  if (printer_) SettlePrinter();
}

// A listing whose end was not waited for gives its verdict now, the terminal given back;
// a wait for it is said as it begins, so the seconds it takes are not silent.
void TerminalHost::SettlePrinter() {
  bool wait = TerminationSignal() == 0;
  int64_t ms = wait ? printer_->SettleMs() : 0;
  if (ms > 0) {
    std::string text = "zq5270: waiting for the printer command to end (" +
                       std::to_string((ms + 999) / 1000) + " s at most)\n";
    WriteAll(2, text.data(), text.size());
  }
  int failed = printer_->Settle(wait);
  if (failed == 0) return;
  std::string text = "zq5270: the printer command failed on " + std::to_string(failed) +
                     (failed == 1 ? " listing\n" : " listings\n");
  WriteAll(2, text.data(), text.size());
}

int TerminalHost::TerminationRequested() { return TerminationSignal(); }

}  // namespace host
