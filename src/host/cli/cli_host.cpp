#include "host/cli/cli_host.h"

#include <poll.h>
#include <signal.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "host/serial/com_port.h"
#include "host/serial/serial_device.h"
#include "host/signals/idle_wakes.h"
#include "host/signals/signals.h"
#include "host/terminal/terminal_mode.h"
#include "pc/clock.h"
#include "pc/keyboard.h"

namespace host {

namespace {
constexpr int kShortWaitMs = 10;

// Until just past the next boundary of the 18.2 Hz tick count.
int MsToNextTick(const pc::LocalTime& t) {
  uint64_t us = ((uint64_t(t.hour) * 60 + t.minute) * 60 + t.second) * 1000000ull + t.micro;
  uint64_t ticks = us * pc::kTicksPerDay / 86400000000ull;
  uint64_t next = ((ticks + 1) * 86400000000ull + pc::kTicksPerDay - 1) / pc::kTicksPerDay;
  int ms = int((next - us + 999) / 1000);
  return ms < 1 ? 1 : ms > 60 ? 60 : ms;
}

// Whole milliseconds until the monotonic time given, rounded up so as not to wake early.
int MsUntil(int64_t monotonicUs) {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  int64_t left = monotonicUs - (int64_t(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000);
  return left <= 0 ? 0 : int((left + 999) / 1000);
}
}  // namespace

CliHost::CliHost(int printerFd) : printer_(printerFd) {
  InstallSignalHandlers();
  serial_[0] = MakeComPort(0);
  serial_[1] = MakeComPort(1);
}

CliHost::~CliHost() { printer_.EndJob(); }

pc::LocalTime CliHost::Now() { return pc::LocalNow(); }

void CliHost::Idle(pc::Wait why) { IdleUntil(why, -1); }

void CliHost::IdleUntil(pc::Wait why, int64_t monotonicUs) {
  if (why != pc::Wait::Serial) ResumeSerialReceiving();
  if (why == pc::Wait::Key) {
    // Nothing can ever be typed here: a wait for a key would never end.
    waitedForKey_ = true;
    if (!TerminationSignal()) RequestTermination(SIGHUP);
    return;
  }
  if (why == pc::Wait::Printer) {
    // A look for a stop key between lines. Once standard output has failed (a pager
    // that quit), the rest could only fail line by line, each with its tone: stop the
    // listing as a user would, with a key.
    if (printer_.error() && !stopKeyGiven_) {
      stopKeyGiven_ = true;
      pc::PushKey(0x1B, 0x01);
    }
    return;
  }
  int timeoutMs = why == pc::Wait::Tick ? MsToNextTick(Now()) : kShortWaitMs;
  if (monotonicUs >= 0) timeoutMs = std::min(timeoutMs, MsUntil(monotonicUs));
  struct pollfd fds[4];
  int n = 0;
  IdleWakes wakes;
  wakes.Add(fds, n);
  // A wait for the line sleeps on the device itself: the byte that ends it wakes this
  // thread alone, not the receive thread and then this one.
  size_t lines = why == pc::Wait::Serial ? BeginSerialWaits(fds + n, 2) : 0;
  int r = poll(fds, nfds_t(n + int(lines)), timeoutMs);
  if (lines) EndSerialWaits(fds + n, lines);
  if (r > 0) wakes.Drain(fds);
}

void CliHost::Output(int handle, const char* data, size_t n) {
  if (handle == 1 || handle == 2) WriteAll(handle, data, n);
}

pc::SerialDevice* CliHost::Serial(int port) {
  if (port < 0 || port > 1) return nullptr;
  return serial_[port].get();
}

uint8_t CliHost::PrinterInit() {
  printJob_ = true;
  return printer_.Init();
}

uint8_t CliHost::PrinterWrite(uint8_t ch) {
  printJob_ = true;
  return printer_.Write(ch);
}

void CliHost::ProgramEnded(int) {
  if (printJob_) printer_.EndJob();
  printJob_ = false;
}

int CliHost::TerminationRequested() { return TerminationSignal(); }

}  // namespace host
