// zq5270-radio: the radio on a pty, for running the program without the hardware.
//
//   zq5270-radio --link PATH [--memory FILE] [--baud N] [fault options]
//
// The pty's device is linked at PATH. With --memory the radio's memory is FILE (2886
// bytes), written back after every accepted write; without it the radio starts from
// its defaults and keeps its memory to itself.
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "virtualradio/pty_radio.h"
#include "virtualradio/radio.h"

namespace {

std::atomic<bool> stopRequested{false};
void OnSignal(int) { stopRequested.store(true); }

void Usage() {
  std::fprintf(stderr,
               "usage: zq5270-radio --link PATH [--memory FILE] [--baud N]\n"
               "  faults: --no-answer  --echo-only-probe K  --late-echo MS\n"
               "          --wrong-echo-at N  --silent-after N  --short-answer\n"
               "          --bad-priority  --stamp TEXT  --no-time-out\n");
}

bool ParseNumber(const char* text, long long low, long long high, long long& out) {
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(text, &end, 10);
  if (errno || !end || *end || end == text || v < low || v > high) return false;
  out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Paced bytes are timed sleeps; the kernel's default slack of 50 us would add itself to
  // every byte-time at the higher speeds.
  prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
  std::string link, memory;
  long long baud = 0;
  virtualradio::Radio radio;
  virtualradio::Faults& f = radio.faults;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char*& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    auto number = [&](long long low, long long high, long long& out) {
      const char* v;
      return value(v) && ParseNumber(v, low, high, out);
    };
    const char* v = nullptr;
    long long n = 0;
    bool ok = true;
    if (a == "--link") {
      ok = value(v);
      if (ok) link = v;
    } else if (a == "--memory") {
      ok = value(v);
      if (ok) memory = v;
    } else if (a == "--baud") {
      ok = number(50, 4000000, baud);
    } else if (a == "--no-answer") {
      f.noAnswer = true;
    } else if (a == "--echo-only-probe") {
      ok = number(1, 1000, n);
      f.echoOnlyProbe = int(n);
    } else if (a == "--late-echo") {
      ok = number(0, 60000, n);
      f.lateEchoMs = int(n);
    } else if (a == "--wrong-echo-at") {
      ok = number(1, 1LL << 40, n);
      f.wrongEchoAt = n;
    } else if (a == "--silent-after") {
      ok = number(0, 1LL << 40, n);
      f.silentAfter = n;
    } else if (a == "--short-answer") {
      f.shortAnswer = true;
    } else if (a == "--bad-priority") {
      f.badPriority = true;
    } else if (a == "--stamp") {
      ok = value(v);
      if (ok) f.stamp = v;
    } else if (a == "--no-time-out") {
      f.noTimeOut = true;
    } else if (a == "--help" || a == "-h") {
      Usage();
      return 0;
    } else {
      ok = false;
    }
    if (!ok) {
      std::fprintf(stderr, "zq5270-radio: bad argument %s\n", a.c_str());
      Usage();
      return 2;
    }
  }
  if (link.empty()) {
    Usage();
    return 2;
  }
  if (!memory.empty() && access(memory.c_str(), F_OK) == 0 &&
      !virtualradio::LoadImageFile(memory, radio.image)) {
    std::fprintf(stderr, "zq5270-radio: %s is not a 2886-byte memory file\n", memory.c_str());
    return 1;
  }
  radio.SetBaud(uint32_t(baud));
  if (!memory.empty()) {
    radio.onImageWritten = [&] {
      if (!virtualradio::SaveImageFile(memory, radio.image)) {
        std::fprintf(stderr, "zq5270-radio: cannot write %s\n", memory.c_str());
      }
    };
  }

  virtualradio::PtyRadio pty(radio);
  std::string error;
  if (!pty.Create(&error)) {
    std::fprintf(stderr, "zq5270-radio: %s\n", error.c_str());
    return 1;
  }
  // Replace a stale link, never a real file.
  char target[4096];
  if (readlink(link.c_str(), target, sizeof target) >= 0) unlink(link.c_str());
  if (symlink(pty.DevicePath().c_str(), link.c_str()) != 0) {
    std::fprintf(stderr, "zq5270-radio: cannot link %s: %s\n", link.c_str(),
                 std::strerror(errno));
    return 1;
  }

  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);

  pty.Serve(stopRequested);
  unlink(link.c_str());
  return 0;
}
