// zq5270-radio: the radio on a pty, for running the program without the hardware.
//
//   zq5270-radio --link PATH [--memory FILE] [--baud N] [fault options]
//
// The pty's device is linked at PATH. With --memory the radio's memory is FILE (an
// existing 2886-byte image), written back after every accepted write; without it the
// radio starts from its defaults and keeps its memory to itself. --help lists the rest.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "build_version.h"
#include "virtualradio/pty_radio.h"
#include "virtualradio/radio.h"

namespace {

std::atomic<bool> stopRequested{false};
void OnSignal(int) { stopRequested.store(true); }

void Usage() {
  std::printf(
      "usage: zq5270-radio --link PATH [--memory FILE] [--baud N] [faults]\n"
      "  --link PATH         where the pty's device is linked (required)\n"
      "  --memory FILE       the radio's memory, a 2886-byte image written back\n"
      "                      after every accepted write (default: a blank\n"
      "                      memory kept to itself)\n"
      "  --baud N            pace the bytes as a line at N baud: 110, 150, 300,\n"
      "                      600, 1200, 2400, 4800, 9600 or 19200 (default:\n"
      "                      unpaced, every byte at once)\n"
      "faults (default: none):\n"
      "  --no-answer         a dead radio: nothing comes back\n"
      "  --echo-only-probe K the first K - 1 probe zeros get no echo\n"
      "  --late-echo MS      every echo MS milliseconds late\n"
      "  --wrong-echo-at N   the N-th byte received (from 1) is echoed wrong\n"
      "  --silent-after N    silent after N bytes received (a pulled cable)\n"
      "  --short-answer      answers carry 17 bytes instead of 18\n"
      "  --bad-priority      the header answer carries priority byte 0x20\n"
      "  --stamp TEXT        the header answer carries TEXT as its stamp\n"
      "  --no-time-out       a packet left half-sent is completed by the next\n"
      "                      bytes (a radio without a time-out)\n"
      "  --noise RATE        a noisy line: each byte each way has one bit flipped\n"
      "                      with probability RATE (0 to 1, e.g. 0.001)\n"
      "  --seed N            the noise's flips, reproducibly (default: new each run)\n"
      "  --help, --version   this text, or the version, and end\n");
}

// The rates the program's link can be set to; a line at any other rate it never speaks.
bool LinkRate(long long baud) {
  static const long long kRates[] = {110, 150, 300, 600, 1200, 2400, 4800, 9600, 19200};
  for (long long rate : kRates) {
    if (rate == baud) return true;
  }
  return false;
}

// Loads the memory file, or says why it cannot be the radio's memory.
bool LoadMemory(const std::string& path, uint8_t image[virtualradio::kImageSize]) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    std::fprintf(stderr, "zq5270-radio: cannot read %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
  }
  // Only a regular file can be a memory image (a pipe would also block the start).
  if (!S_ISREG(st.st_mode) || !virtualradio::LoadImageFile(path, image)) {
    std::fprintf(stderr, "zq5270-radio: %s is not a memory image (a 2886-byte file)\n",
                 path.c_str());
    return false;
  }
  return true;
}

bool ParseNumber(const char* text, long long low, long long high, long long& out) {
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(text, &end, 10);
  if (errno || !end || *end || end == text || v < low || v > high) return false;
  out = v;
  return true;
}

// A probability: a decimal number from 0 to 1.
bool ParseRate(const char* text, double& out) {
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(text, &end);
  if (errno || !end || *end || end == text || !(v >= 0 && v <= 1)) return false;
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
  bool seeded = false;
  virtualradio::Radio radio;
  virtualradio::Faults& f = radio.faults;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char*& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    const char* v = nullptr;
    auto number = [&](long long low, long long high, long long& out) {
      return value(v) && ParseNumber(v, low, high, out);
    };
    long long n = 0;
    bool ok = true;
    if (a == "--link") {
      ok = value(v);
      if (ok) link = v;
    } else if (a == "--memory") {
      ok = value(v);
      if (ok) memory = v;
    } else if (a == "--baud") {
      ok = number(1, 4000000, baud) && LinkRate(baud);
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
    } else if (a == "--noise") {
      ok = value(v) && ParseRate(v, f.noise);
    } else if (a == "--seed") {
      ok = number(0, std::numeric_limits<long long>::max(), n);
      f.noiseSeed = uint64_t(n);
      seeded = true;
    } else if (a == "--help" || a == "-h") {
      Usage();
      return 0;
    } else if (a == "--version") {
      std::printf("zq5270-radio %s\n", zq::kBuildVersion);
      return 0;
    } else {
      ok = false;
    }
    if (!ok) {
      if (a == "--baud" && v) {
        std::fprintf(stderr, "zq5270-radio: --baud %s is not a rate of the link\n", v);
      } else {
        std::fprintf(stderr, "zq5270-radio: bad argument %s\n", a.c_str());
      }
      std::fprintf(stderr, "zq5270-radio --help lists the options\n");
      return 2;
    }
  }
  if (link.empty()) {
    std::fprintf(stderr, "zq5270-radio: --link PATH is required (--help lists the options)\n");
    return 2;
  }
  if (!seeded && f.noise > 0) {
    f.noiseSeed = uint64_t(std::random_device{}()) & 0x7FFFFFFF;
    // So a run that showed something can be run again with the same flips.
    std::fprintf(stderr, "zq5270-radio: noise seed %llu (--seed repeats it)\n",
                 static_cast<unsigned long long>(f.noiseSeed));
  }
  if (!memory.empty() && !LoadMemory(memory, radio.image)) return 1;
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
  // Replace only a link left by a radio that is gone (its pty with it), never a file nor
  // a link to something that is there.
  struct stat there;
  if (lstat(link.c_str(), &there) == 0 && S_ISLNK(there.st_mode) &&
      stat(link.c_str(), &there) != 0) {
    unlink(link.c_str());
  }
  if (symlink(pty.DevicePath().c_str(), link.c_str()) != 0) {
    std::fprintf(stderr, "zq5270-radio: cannot link %s: %s\n", link.c_str(),
                 errno == EEXIST ? "something is there already (give another path, or remove it)"
                                 : std::strerror(errno));
    return 1;
  }

  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);

  pty.Serve(stopRequested);
  // The link is taken away only while it is still this radio's.
  char target[4096];
  ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
  if (n >= 0 && std::string(target, size_t(n)) == pty.DevicePath()) unlink(link.c_str());
  return 0;
}
