#include "virtualradio/pty_radio.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace virtualradio {

int64_t NowMicros() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t(t.tv_sec) * 1'000'000 + t.tv_nsec / 1000;
}

PtyRadio::~PtyRadio() { Close(); }

bool PtyRadio::Create(std::string* error) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
    if (error) *error = std::string("cannot make a pty: ") + std::strerror(errno);
    Close();
    return false;
  }
  const char* name = ptsname(master_);
  if (!name) {
    if (error) *error = "cannot name the pty";
    Close();
    return false;
  }
  devicePath_ = name;
  slaveHold_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slaveHold_ >= 0) {
    // No echo or translation by the line discipline: the radio does the echoing.
    termios t{};
    if (tcgetattr(slaveHold_, &t) == 0) {
      cfmakeraw(&t);
      tcsetattr(slaveHold_, TCSANOW, &t);
    }
  }
  int flags = fcntl(master_, F_GETFL);
  fcntl(master_, F_SETFL, flags | O_NONBLOCK);
  if (slaveHold_ >= 0) MeasureTransport();
  return true;
}

namespace {
// Microseconds from writing one byte on from until it can be read on to (both
// non-blocking), or -1.
int64_t OneWay(int from, int to) {
  uint8_t b = 0x55;
  int64_t start = NowMicros();
  if (::write(from, &b, 1) != 1) return -1;
  for (;;) {
    if (::read(to, &b, 1) == 1) return NowMicros() - start;
    if (errno != EAGAIN || NowMicros() - start > 100'000) return -1;
  }
}

// The least of the delays seen: what the pty always adds. Taking more would let the line
// run ahead of a real one whenever the machine is quieter than it was here.
int64_t Least(const std::vector<int64_t>& v) {
  return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}
}  // namespace

void PtyRadio::MeasureTransport() {
  // Before anyone else has the line: the pty's own delay each way, which a real line
  // does not have. Paced bytes are timed from when they went in at the far end and
  // handed over early by the delay out, so they come out when the line would deliver
  // them.
  int flags = fcntl(slaveHold_, F_GETFL);
  fcntl(slaveHold_, F_SETFL, flags | O_NONBLOCK);
  std::vector<int64_t> in, out;
  for (int i = 0; i < 31; ++i) {
    int64_t a = OneWay(slaveHold_, master_), b = OneWay(master_, slaveHold_);
    if (a >= 0) in.push_back(a);
    if (b >= 0) out.push_back(b);
  }
  fcntl(slaveHold_, F_SETFL, flags);
  tcflush(slaveHold_, TCIOFLUSH);
  transportIn_ = std::min<int64_t>(Least(in), 100);
  transportOut_ = std::min<int64_t>(Least(out), 100);
}

void PtyRadio::Close() {
  if (master_ >= 0) ::close(master_);
  if (slaveHold_ >= 0) ::close(slaveHold_);
  master_ = slaveHold_ = -1;
}

namespace {
// Paced, a wait for the next byte due ends this long before it and the rest is spun:
// a sleep's wake-up comes tens of microseconds late, a byte-time at 19200 baud is 521.
constexpr int64_t kSpinUs = 300;
// Paced, once the radio has sent its last byte the peer's next one normally follows
// within this: it is watched for by spinning, so its arrival is timed from when it
// came and not from a late wake-up.
constexpr int64_t kWatchUs = 2000;
}  // namespace

bool PtyRadio::SendDue(int64_t now) {
  uint8_t out[256];
  size_t n = 0;
  uint8_t b;
  while (n < sizeof out && radio_.Pop(now + transportOut_, b)) out[n++] = b;
  for (size_t done = 0; done < n;) {
    ssize_t w = ::write(master_, out + done, n - done);
    if (w > 0) {
      done += size_t(w);
    } else if (w < 0 && (errno == EAGAIN || errno == EINTR)) {
      pollfd p{master_, POLLOUT, 0};
      ::poll(&p, 1, 10);
    } else {
      return false;
    }
  }
  if (n) lastSent_ = NowMicros();
  return true;
}

bool PtyRadio::TakeInput() {
  uint8_t buf[256];
  ssize_t got = ::read(master_, buf, sizeof buf);
  int64_t at = NowMicros() - transportIn_;
  for (ssize_t i = 0; i < got; ++i) radio_.Receive(buf[i], at);
  if (got >= 0 || errno == EAGAIN || errno == EINTR) return true;
  if (errno != EIO) return false;
  ::poll(nullptr, 0, 10);  // no end open: wait
  return true;
}

void PtyRadio::Serve(const std::atomic<bool>& stop) {
  while (!stop.load() && master_ >= 0) {
    if (pull_.load()) {
      Close();
      return;
    }
    if (!SendDue(NowMicros())) return;
    int64_t now = NowMicros() + transportOut_;
    int64_t due = radio_.NextDue();
    if (radio_.ByteTime() > 0 &&
        ((due >= 0 && due - now <= kSpinUs) || (due < 0 && now - lastSent_ < kWatchUs))) {
      if (!TakeInput()) return;
      continue;
    }
    int64_t wait = 20'000;
    if (due >= 0) {
      int64_t early = radio_.ByteTime() > 0 ? kSpinUs : 0;
      wait = std::max<int64_t>(0, std::min<int64_t>(wait, due - now - early));
    }
    timespec timeout{time_t(wait / 1'000'000), long(wait % 1'000'000) * 1000};
    pollfd p{master_, POLLIN, 0};
    int r = ::ppoll(&p, 1, &timeout, nullptr);
    if (r < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (r == 0) continue;
    if (p.revents & POLLIN) {
      if (!TakeInput()) return;
    } else if (p.revents & (POLLHUP | POLLERR)) {
      ::poll(nullptr, 0, 10);
    }
  }
}

}  // namespace virtualradio
