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
  return true;
}

void PtyRadio::Close() {
  if (master_ >= 0) ::close(master_);
  if (slaveHold_ >= 0) ::close(slaveHold_);
  master_ = slaveHold_ = -1;
}

void PtyRadio::Serve(const std::atomic<bool>& stop) {
  uint8_t buf[256];
  while (!stop.load() && master_ >= 0) {
    if (pull_.load()) {
      Close();
      return;
    }
    int64_t now = NowMicros();
    // Send what is due.
    uint8_t out[256];
    size_t n = 0;
    uint8_t b;
    while (n < sizeof out && radio_.Pop(now, b)) out[n++] = b;
    for (size_t done = 0; done < n;) {
      ssize_t w = ::write(master_, out + done, n - done);
      if (w > 0) {
        done += size_t(w);
      } else if (w < 0 && (errno == EAGAIN || errno == EINTR)) {
        pollfd p{master_, POLLOUT, 0};
        ::poll(&p, 1, 10);
      } else {
        return;
      }
    }
    int64_t due = radio_.NextDue();
    int64_t wait = 20'000;
    if (due >= 0) wait = std::max<int64_t>(0, std::min<int64_t>(wait, due - NowMicros()));
    timespec timeout{time_t(wait / 1'000'000), long(wait % 1'000'000) * 1000};
    pollfd p{master_, POLLIN, 0};
    int r = ::ppoll(&p, 1, &timeout, nullptr);
    if (r < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (r == 0) continue;
    if (p.revents & POLLIN) {
      ssize_t got = ::read(master_, buf, sizeof buf);
      int64_t at = NowMicros();
      for (ssize_t i = 0; i < got; ++i) radio_.Receive(buf[i], at);
      if (got < 0 && errno != EAGAIN && errno != EINTR && errno != EIO) return;
      if (got < 0 && errno == EIO) ::poll(nullptr, 0, 10);  // no end open: wait
    } else if (p.revents & (POLLHUP | POLLERR)) {
      ::poll(nullptr, 0, 10);
    }
  }
}

}  // namespace virtualradio
