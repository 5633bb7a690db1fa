// The terminal side of the host: taking the terminal over, drawing frames, the size
// check, suspend and resume.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "host/signals/signals.h"
#include "host/sound/speaker_console.h"
#include "host/terminal/kitty_protocol.h"
#include "host/terminal/terminal_host.h"
#include "host/terminal/terminal_mode.h"
#include "pc/memory.h"

namespace host {

bool TerminalHost::OpenTerminal() {
  opened_ = true;
  if (isatty(0) && isatty(1)) {
    inFd_ = 0;
    outFd_ = 1;
  } else {
    int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    inFd_ = outFd_ = fd;
    ownFd_ = true;
  }
  if (linuxConsole_) SetConsoleSpeaker(outFd_);
  return true;
}

bool TerminalHost::HasTerminal() {
  if (!opened_) OpenTerminal();
  return inFd_ >= 0;
}

std::string TerminalHost::EnterSequence() const {
  std::string s;
  if (altScreen_) s += "\x1b[?1049h";
  s += "\x1b[?2004h";  // bracketed paste
  if (kitty_) s += kKittyPush;
  return s;
}

void TerminalHost::UpdateLeaveSequence() {
  std::string s = renderer_.Leave();
  if (kitty_) s += kKittyPop;
  s += "\x1b[?2004l";
  // Without an alternate screen ours would stay behind: clear it.
  s += altScreen_ ? "\x1b[?1049l" : "\x1b[H\x1b[2J";
  if (s == leave_) return;
  leave_ = s;
  SetLeaveSequence(s);
}

bool TerminalHost::TakeOver() {
  if (!opened_ && !OpenTerminal()) return false;
  if (inFd_ < 0) return false;
  UpdateLeaveSequence();
  std::string enter = EnterSequence();
  bool ask = !kittyAsked_ && !linuxConsole_ && altScreen_;
  if (ask) enter += std::string(kCursorStyleQuery) + kKittyQuery;
  if (!TakeTerminal(inFd_, enter)) return false;
  kittyAsked_ = kittyAsked_ || ask;
  taken_ = everTaken_ = true;
  tooSmallShown_ = false;
  sizeChecked_ = false;
  renderer_.Invalidate();
  return true;
}

void TerminalHost::GiveBack() {
  if (!taken_) return;
  SilenceConsoleSpeaker();
  UpdateLeaveSequence();
  GiveTerminalBack();
  taken_ = false;
}

void TerminalHost::Write(const std::string& bytes) { WriteAll(outFd_, bytes.data(), bytes.size()); }

bool TerminalHost::SizeFits() {
  // The size is asked once after each change of it (and at every take-over).
  if (sizeChecked_) return !tooSmallShown_;
  sizeChecked_ = true;
  struct winsize ws = {};
  bool unknown = ioctl(outFd_, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0;
  if (unknown || (ws.ws_col >= kScreenColumns && ws.ws_row >= kScreenRows)) {
    if (tooSmallShown_) renderer_.Invalidate();
    tooSmallShown_ = false;
    return true;
  }
  // Keys are not taken while the screen cannot be shown, so the way out is named.
  Write("\x1b[0m\x1b[H\x1b[2J\x1b[?25lzq5270 needs a terminal of at least 80 x 25 (now " +
        std::to_string(ws.ws_col) + " x " + std::to_string(ws.ws_row) +
        ").\r\nEnlarge it, or press Ctrl-C to quit.");
  tooSmallShown_ = true;
  renderer_.Invalidate();
  return false;
}

void TerminalHost::Frame() {
  if (!taken_ || !SizeFits()) return;
  CursorState cursor =
      CursorFromBios(pc::PeekByte(pc::BDA_CURSOR_TYPE), pc::PeekByte(pc::BDA_CURSOR_TYPE + 1),
                     pc::PeekByte(pc::BDA_CURSOR_POS), pc::PeekByte(pc::BDA_CURSOR_POS + 1));
  bool mono = pc::PeekByte(pc::BDA_EQUIPMENT) & 0x10;
  std::string bytes = renderer_.Render(pc::VideoCells(), mono, cursor);
  if (!bytes.empty()) Write(bytes);
  UpdateLeaveSequence();
}

void TerminalHost::Suspend(bool wholeJob) {
  bool wasTaken = taken_;
  GiveBack();
  if (wholeJob) {
    StopJob();
  } else {
    StopSelf();
  }
  TakeContinue();  // our own continue: the take-over below redraws anyway
  if (wasTaken) TakeOver();
}

void TerminalHost::HandleSignals() {
  if (TakeSuspend()) Suspend(false);  // a stop signal sent to this process
  if (jobStopAsked_) {
    jobStopAsked_ = false;
    Suspend(true);
  }
  if (TakeContinue() && taken_ && !inputDead_) {
    // Stopped and continued by someone else: the modes may have been changed meanwhile.
    ReapplyRawMode();
    Write(EnterSequence());
    renderer_.Invalidate();
  }
  if (TakeWindowChange()) {
    sizeChecked_ = false;
    renderer_.Invalidate();
  }
}

}  // namespace host
