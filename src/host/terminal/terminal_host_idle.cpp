// The idle sleep: bring the screen up to date, then wait in poll() for a key, a serial
// byte (WakeIdle), a signal or the time the program's wait needs, and feed the keys in.
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include "host/serial/serial_device.h"
#include "host/signals/idle_wakes.h"
#include "host/signals/signals.h"
#include "host/terminal/kitty_protocol.h"
#include "host/terminal/linux_console.h"
#include "host/terminal/terminal_host.h"
#include "host/terminal/terminal_mode.h"
#include "pc/clock.h"
#include "pc/keyboard.h"
#include "pc/memory.h"

namespace host {

namespace {
// Keys decoded but not yet taken by the keyboard buffer (a paste, a key storm).
constexpr size_t kMaxPendingKeys = 4096;
// Where the held modifier keys are looked at (the Linux console's shift state) or
// reported (the kitty protocol), a key wait still wakes this often to keep them fresh;
// elsewhere it sleeps until something happens.
constexpr int kKeyWaitMs = 100;
constexpr int kShortWaitMs = 10;
// How often a transfer's waits bring the screen up to date.
constexpr int64_t kTransferFrameMs = 20;
// A busy printer wakes the sleep itself when it can take more; this bounds the sleep.
constexpr int kPrinterWaitMs = 100;

int64_t MonotonicMs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}
}  // namespace

int TerminalHost::TimeoutFor(pc::Wait why) {
  switch (why) {
    case pc::Wait::Key:
      return kitty_ || linuxConsole_ ? kKeyWaitMs : -1;
    case pc::Wait::Tick: {
      // Until just past the next boundary of the 18.2 Hz tick count.
      pc::LocalTime t = Now();
      uint64_t us = ((uint64_t(t.hour) * 60 + t.minute) * 60 + t.second) * 1000000ull + t.micro;
      uint64_t ticks = us * pc::kTicksPerDay / 86400000000ull;
      uint64_t next = ((ticks + 1) * 86400000000ull + pc::kTicksPerDay - 1) / pc::kTicksPerDay;
      int ms = int((next - us + 999) / 1000);
      return ms < 1 ? 1 : ms > 60 ? 60 : ms;
    }
    case pc::Wait::Printer:
      // The BIOS waits for a busy printer; otherwise a look for keys between lines.
      if (printer_ && printer_->Busy()) return kPrinterWaitMs;
      return 0;
    default:
      return kShortWaitMs;
  }
}

void TerminalHost::Idle(pc::Wait why) { IdleUntil(why, -1); }

void TerminalHost::IdleUntil(pc::Wait why, int64_t monotonicUs) {
  if (why != pc::Wait::Serial) ResumeSerialReceiving();
  if (!taken_ && !everTaken_ && !TerminationSignal() && !inputDead_) {
    if (!TakeOver()) {
      // No terminal to read keys from: nothing can ever be typed, so the program ends.
      static const char kMsg[] = "zq5270 needs a terminal\n";
      if (!opened_ || inFd_ < 0) Output(2, kMsg, sizeof kMsg - 1);
      inputDead_ = true;
      RequestTermination(SIGHUP);
    }
  }
  HandleSignals();
  // A transfer waits once per byte: its progress is drawn at a frame rate, not per byte.
  if (why != pc::Wait::Serial || MonotonicMs() - lastFrameMs_ >= kTransferFrameMs) {
    Frame();
    lastFrameMs_ = MonotonicMs();
  }
  if (why == pc::Wait::Key && printer_ && printJob_) {
    printer_->EndJob();  // the listing is over or was stopped
    printJob_ = false;
  }
  if (DeliverKeys()) return;  // the program has keys to read
  int timeoutMs = TimeoutFor(why);
  if (monotonicUs >= 0) {
    // Rounded up, so that the wait is not woken short of its end.
    int64_t left = (monotonicUs - Monotonic() + 999) / 1000;
    int untilMs = left < 0 ? 0 : left > 60'000 ? 60'000 : int(left);
    if (timeoutMs < 0 || untilMs < timeoutMs) timeoutMs = untilMs;
  }
  Sleep(timeoutMs, why == pc::Wait::Serial);
  HandleSignals();
  DeliverKeys();
}

void TerminalHost::Sleep(int timeoutMs, bool serial) {
  // timeoutMs -1: nothing but an event ends the sleep.
  auto bound = [&timeoutMs](int64_t ms) {
    if (ms < 0) ms = 0;
    if (timeoutMs < 0 || ms < timeoutMs) timeoutMs = int(ms);
  };
  int64_t deadline = decoder_.Deadline();
  if (deadline >= 0) bound(deadline - MonotonicMs());
  struct pollfd fds[8];
  int n = 0;
  int ttyIndex = -1;
  if (taken_ && !inputDead_) {
    ttyIndex = n;
    fds[n++] = {inFd_, POLLIN, 0};
  }
  IdleWakes wakes;
  wakes.Add(fds, n);
  short printerEvents = 0;
  int printerFd = printer_ && printer_->Busy() ? printer_->WaitFd(&printerEvents) : -1;
  if (printerFd >= 0) {
    fds[n++] = {printerFd, printerEvents, 0};
  } else if (printer_ && printer_->Busy()) {
    bound(kShortWaitMs);  // nothing to sleep on: look again soon
  }
  // A spooler left to finish on its own is reaped the moment it ends, and stopped when
  // its time is up.
  int endedFd = printer_ ? printer_->EndedFd() : -1;
  int dueMs = printer_ ? printer_->DueInMs() : -1;
  if (endedFd >= 0) fds[n++] = {endedFd, POLLIN, 0};
  if (dueMs >= 0) bound(dueMs);
  size_t lines = serial ? BeginSerialWaits(fds + n, 2) : 0;
  int r = poll(fds, nfds_t(n + int(lines)), timeoutMs);
  if (lines) EndSerialWaits(fds + n, lines);
  if (endedFd >= 0 || dueMs >= 0) printer_->Tend();
  if (r > 0) wakes.Drain(fds);
  if (r > 0 && ttyIndex >= 0) {
    short ev = fds[ttyIndex].revents;
    if (ev & POLLIN) {
      ReadInput();
    } else if (ev & (POLLHUP | POLLERR | POLLNVAL)) {
      inputDead_ = true;
    }
  }
  if (inputDead_ && !TerminationSignal()) RequestTermination(SIGHUP);
  decoder_.Expire(MonotonicMs());
  HandleEvents();
}

void TerminalHost::ReadInput() {
  char buf[4096];
  ssize_t got = read(inFd_, buf, sizeof buf);
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (got <= 0) {
    inputDead_ = true;  // the terminal hung up
    return;
  }
  PollConsoleShift();
  decoder_.Feed(buf, size_t(got), MonotonicMs());
}

void TerminalHost::PollConsoleShift() {
  if (!linuxConsole_ || !taken_) return;
  int flags = ConsoleShiftFlags(inFd_);
  if (flags < 0) {
    linuxConsole_ = false;  // not a virtual console after all
    return;
  }
  decoder_.SetShiftHeld(flags & (pc::SHIFT_LEFT | pc::SHIFT_RIGHT));
  uint8_t mask = pc::SHIFT_LEFT | pc::SHIFT_RIGHT | pc::SHIFT_CTRL | pc::SHIFT_ALT;
  pc::SetShiftFlags(uint8_t((pc::ShiftFlags() & ~mask) | flags));
}

void TerminalHost::HandleEvents() {
  PollConsoleShift();
  for (const InputEvent& e : decoder_.Take()) {
    switch (e.kind) {
      case InputEvent::kKey:
        // Keys typed while the screen cannot be shown would act unseen; Ctrl-C still
        // ends the program (as a key report in the kitty protocol, too).
        if (tooSmallShown_) break;
        if (keys_.size() - keysHead_ < kMaxPendingKeys) keys_.push_back({e.ascii, e.scan});
        break;
      case InputEvent::kAlt:
        pc::SetShiftFlags(
            uint8_t((pc::ShiftFlags() & ~pc::SHIFT_ALT) | (e.down ? pc::SHIFT_ALT : 0)));
        break;
      case InputEvent::kFocusOut:
        pc::SetShiftFlags(uint8_t(pc::ShiftFlags() & ~pc::SHIFT_ALT));
        break;
      case InputEvent::kKittyReply:
        if (!kitty_ && taken_) {
          kitty_ = true;
          decoder_.SetKittyMode(true);
          UpdateLeaveSequence();  // popped on every way out from now on
          Write(kKittyPush);
        }
        break;
      case InputEvent::kCursorStyle:
        renderer_.SetStyleToRestore(e.ascii);
        UpdateLeaveSequence();
        break;
      // As the terminal's own keys would, these signal the whole job.
      case InputEvent::kInterrupt:
        kill(0, SIGINT);
        break;
      case InputEvent::kSuspend:
        jobStopAsked_ = true;  // stopped between two frames, the terminal given back
        break;
    }
  }
}

bool TerminalHost::DeliverKeys() {
  bool any = false;
  while (keysHead_ < keys_.size() && !pc::KeyBufferFull()) {
    pc::PushKey(keys_[keysHead_].ascii, keys_[keysHead_].scan);
    ++keysHead_;
    any = true;
  }
  if (keysHead_ == keys_.size()) {
    keys_.clear();
    keysHead_ = 0;
  }
  return any;
}

}  // namespace host
