// A tty, USB adapter or pty behind the virtual UART.
#include "host/serial/serial_device.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "host/serial/line_record.h"
#include "host/serial/port_lock.h"
#include "host/serial/serial_line_kind.h"
#include "host/serial/serial_termios.h"
#include "host/signals/wakeup.h"

namespace host {

namespace {

std::string GroupOf(gid_t gid) {
  if (const group* g = getgrgid(gid)) return g->gr_name;
  return std::to_string(gid);
}

class TtySerial;
// The devices open now, for the foreground's serial waits. Opened and closed on the
// foreground only, as the UART does.
std::vector<TtySerial*>& OpenDevices() {
  static std::vector<TtySerial*> devices;
  return devices;
}

class TtySerial : public pc::SerialDevice {
 public:
  explicit TtySerial(std::string path) : path_(std::move(path)) {}
  ~TtySerial() override { Close(); }

  bool Present() const override { return IsOpen() || SerialDevicePresent(path_); }

  bool Open(ReceiveFn fn, void* ctx) override {
    if (IsOpen()) return true;
    int fd = OpenLine();
    if (fd < 0) return false;
    {
      std::lock_guard<std::mutex> lock(mu_);
      fd_ = fd;
      formatSet_ = false;
      ApplyTermios();
    }
    // What the last link left to come has come, or may yet: judged before the flush,
    // which drops whatever came already. Whatever the line held before the program
    // took it is not for this link.
    lateDue_ = TakeCleanEnd(fd, rdev_);
    endSettleUs_ = -1;
    tcflush(fd, TCIOFLUSH);
    alive_.store(true);
    stop_.store(false);
    fn_ = fn;
    ctx_ = ctx;
    readFd_ = fd;
    stopFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // The receive thread sleeps in an epoll set, so that the foreground can take the line
    // out of it while it sleeps on the line itself.
    epollFd_ = stopFd_ >= 0 ? epoll_create1(EPOLL_CLOEXEC) : -1;
    epoll_event line{EPOLLIN, {.fd = fd}}, stop{EPOLLIN, {.fd = stopFd_}};
    if (epollFd_ >= 0 && (epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &line) != 0 ||
                          epoll_ctl(epollFd_, EPOLL_CTL_ADD, stopFd_, &stop) != 0)) {
      ::close(epollFd_);
      epollFd_ = -1;
    }
    watching_ = true;
    reader_ = std::thread(&TtySerial::ReadLoop, this, fd);
    OpenDevices().push_back(this);
    return true;
  }

  void Close() override {
    if (!reader_.joinable()) return;
    std::erase(OpenDevices(), this);
    stop_.store(true);
    uint64_t one = 1;
    if (stopFd_ >= 0) (void)!::write(stopFd_, &one, sizeof one);
    reader_.join();
    if (stopFd_ >= 0) ::close(stopFd_);
    if (epollFd_ >= 0) ::close(epollFd_);
    readFd_ = stopFd_ = epollFd_ = -1;
    std::lock_guard<std::mutex> lock(mu_);
    // The link is over: the modem lines go down and the line is left as it was found,
    // whether or not the device hangs up on close.
    int lines = TIOCM_DTR | TIOCM_RTS;
    (void)ioctl(fd_, TIOCMBIC, &lines);
    (void)tcsetattr(fd_, TCSANOW, &found_);
    if (endSettleUs_ >= 0) RecordCleanEnd(fd_, rdev_, endSettleUs_);
    endSettleUs_ = -1;
    lock_.Release();
    ::close(fd_);
    fd_ = -1;
  }

  std::string Problem() const override { return problem_; }
  std::string Path() const override { return path_; }

  void EndingCleanly(int64_t settleUs) override { endSettleUs_ = settleUs < 0 ? 0 : settleUs; }
  int64_t LateBytesDue() const override { return IsOpen() ? lateDue_ : -1; }

  bool IsOpen() const override { return reader_.joinable(); }

  void SetFormat(uint32_t baud, int dataBits, int parity, int stopBits) override {
    std::lock_guard<std::mutex> lock(mu_);
    formatSet_ = true;
    baud_ = baud;
    dataBits_ = dataBits;
    parity_ = parity;
    stopBits_ = stopBits;
    if (fd_ >= 0) ApplyTermios();
  }

  void SetModemLines(bool dtr, bool rts) override {
    std::lock_guard<std::mutex> lock(mu_);
    if (fd_ < 0) return;
    int on = (dtr ? TIOCM_DTR : 0) | (rts ? TIOCM_RTS : 0);
    int off = (TIOCM_DTR | TIOCM_RTS) & ~on;
    // A pty has no modem lines; its refusal is of no consequence.
    if (on) (void)ioctl(fd_, TIOCMBIS, &on);
    if (off) (void)ioctl(fd_, TIOCMBIC, &off);
  }

  bool Write(uint8_t byte) override {
    std::lock_guard<std::mutex> lock(mu_);
    if (fd_ < 0 || !alive_.load()) return false;
    // The line takes a byte in at most a few byte-times; give up after two seconds
    // rather than hang on a device that stopped draining.
    for (int tries = 0; tries < 200; ++tries) {
      ssize_t n = ::write(fd_, &byte, 1);
      if (n == 1) return true;
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        pollfd p{fd_, POLLOUT, 0};
        (void)::poll(&p, 1, 10);
        continue;
      }
      alive_.store(false);
      return false;
    }
    return false;
  }

  bool Drained() override {
    std::lock_guard<std::mutex> lock(mu_);
    if (fd_ < 0) return true;
    int queued = 0;
    if (ioctl(fd_, TIOCOUTQ, &queued) != 0) return true;
    return queued == 0;
  }

  bool Alive() const override { return alive_.load(); }

  // The foreground is about to sleep on the device itself: the receive thread stands
  // aside until it is done.
  pollfd BeginForegroundWait() {
    foreground_.store(true);
    // The receive thread is not woken for the bytes the foreground will take, and stays
    // unwoken by them until the foreground waits for something else (ResumeReceiving):
    // a link's run of waits on the line then costs no call to set it aside each time.
    if (watching_) Watch(0);
    watching_ = false;
    return pollfd{alive_.load() ? readFd_ : -1, POLLIN, 0};
  }

  // The foreground's sleep is over; when the device woke it, it takes the bytes itself,
  // as a CPU in its idle loop takes the interrupt: one wake-up per byte, not two.
  void EndForegroundWait(short revents) {
    if (revents & (POLLIN | POLLHUP | POLLERR)) Take();
    foreground_.store(false);
    if (aside_.load()) foreground_.notify_all();
  }

  // The foreground waits for something other than the line, or for nothing: the receive
  // thread takes the bytes again, as the interrupt does. Between two waits on the line
  // what comes waits in the device, as on a line a little slower.
  void ResumeReceiving() {
    if (!watching_) Watch(EPOLLIN);
    watching_ = true;
  }

 private:
  // Opens the line and takes it for this link: the fd, or -1 with problem_ saying why.
  int OpenLine() {
    problem_.clear();
    struct stat named;
    if (::stat(path_.c_str(), &named) != 0) {
      problem_ = errno == ENOENT ? "not there"
                                 : std::string("cannot be looked at: ") + std::strerror(errno);
      return -1;
    }
    if (!S_ISCHR(named.st_mode) || !IsSerialLine(named.st_rdev)) {
      problem_ = "no serial device";  // a file, a FIFO, /dev/null: left untouched, unopened
      return -1;
    }
    int fd = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      if (errno == EACCES || errno == EPERM) {
        problem_ = "permission denied (group " + GroupOf(named.st_gid) + ")";
      } else if (errno == EBUSY) {
        problem_ = "in use by " + PortHolder(named);
      } else {
        problem_ = std::strerror(errno);
      }
      return -1;
    }
    // The path may have been pointed elsewhere since it was looked at.
    struct stat opened;
    if (fstat(fd, &opened) != 0 || opened.st_rdev != named.st_rdev || tcgetattr(fd, &found_) != 0) {
      ::close(fd);
      problem_ = "no serial device";
      return -1;
    }
    std::string holder = lock_.Take(fd, opened.st_rdev);
    if (!holder.empty()) {
      ::close(fd);
      problem_ = "in use by " + holder;
      return -1;
    }
    rdev_ = opened.st_rdev;
    return fd;
  }

  // Raw mode in the format the program set; until it sets one, at the speed the line has.
  void ApplyTermios() {
    termios t{};
    if (tcgetattr(fd_, &t) != 0) return;
    speed_t in = cfgetispeed(&t), out = cfgetospeed(&t);
    MakeRawLine(t, baud_, dataBits_, parity_, stopBits_);
    if (!formatSet_) {
      cfsetispeed(&t, in);
      cfsetospeed(&t, out);
    }
    (void)tcsetattr(fd_, TCSANOW, &t);
  }

  // Reads what the device holds and hands each byte to the UART: how many, or -1 once
  // the device has gone. Whoever calls it (the receive thread or the foreground) is the
  // only one delivering until it returns, so the handler never runs twice at once.
  int Take() {
    std::lock_guard<std::mutex> lock(deliver_);
    uint8_t buf[256];
    int total = 0;
    for (;;) {
      ssize_t n = ::read(readFd_, buf, sizeof buf);
      if (n > 0) {
        for (ssize_t i = 0; i < n; ++i) fn_(ctx_, buf[i]);
        total += int(n);
        if (size_t(n) < sizeof buf) return total;
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) return total;
      // EIO, ENXIO or end of file: the device has gone (a pulled adapter, a closed pty).
      alive_.store(false);
      return -1;
    }
  }

  // What wakes the receive thread from the line: EPOLLIN, or 0 (only a hang-up).
  void Watch(uint32_t events) {
    if (epollFd_ < 0) return;
    epoll_event e{events, {.fd = readFd_}};
    (void)epoll_ctl(epollFd_, EPOLL_CTL_MOD, readFd_, &e);
  }

  // 1 when the line has something for the receive thread (or has gone), 0 when only
  // Close or nothing woke it, -1 when the wait itself failed.
  int WaitForLine(int fd, short& revents) {
    int r;
    revents = 0;
    if (epollFd_ >= 0) {
      epoll_event e[2];
      r = ::epoll_wait(epollFd_, e, 2, -1);
      for (int i = 0; i < r; ++i) {
        if (e[i].data.fd == fd) revents = short(e[i].events);
      }
    } else {
      pollfd p[2] = {{fd, POLLIN, 0}, {stopFd_, POLLIN, 0}};
      // Close wakes it through stopFd_; without one, a short timeout answers it.
      r = ::poll(p, 2, stopFd_ >= 0 ? -1 : 50);
      revents = p[0].revents;
    }
    if (r < 0) return errno == EINTR ? 0 : -1;
    return r > 0 && revents ? 1 : 0;
  }

  void ReadLoop(int fd) {
    while (!stop_.load()) {
      short revents = 0;
      int ready = WaitForLine(fd, revents);
      if (ready < 0) break;
      if (ready == 0) continue;
      if (foreground_.load()) {
        // The foreground woke for the same byte and takes it. Either it sees aside_
        // and wakes this thread, or the wait sees it done already.
        aside_.store(true);
        foreground_.wait(true);
        aside_.store(false);
        continue;
      }
      int got = (revents & POLLNVAL) ? -1 : Take();
      if (got != 0) WakeIdle();
      if (got < 0) {
        alive_.store(false);
        return;
      }
    }
  }

  const std::string path_;
  mutable std::mutex mu_;  // fd_ and the line format
  int fd_ = -1;
  termios found_{};         // the line as the link found it, put back at close
  bool formatSet_ = false;  // the program has set the line since the device opened
  PortLock lock_;
  dev_t rdev_ = 0;            // the line's device number, while open
  int64_t lateDue_ = -1;      // LateBytesDue, as judged at the opening
  int64_t endSettleUs_ = -1;  // set by EndingCleanly for the coming Close
  std::string problem_;       // why the last Open failed
  uint32_t baud_ = 1200;
  int dataBits_ = 8, parity_ = 0, stopBits_ = 1;
  std::atomic<bool> alive_{true};
  std::atomic<bool> stop_{false};
  ReceiveFn fn_ = nullptr;
  void* ctx_ = nullptr;
  int readFd_ = -1;                      // fd_ while open, for reading without mu_
  int stopFd_ = -1;                      // readable once Close wants the thread to end
  int epollFd_ = -1;                     // what the receive thread sleeps on
  std::mutex deliver_;                   // held by whoever is handing bytes to the UART
  std::atomic<bool> foreground_{false};  // the foreground sleeps on the device
  std::atomic<bool> aside_{false};       // the receive thread waits for it to finish
  bool watching_ = false;                // the line wakes the receive thread (foreground only)
  std::thread reader_;
};

}  // namespace

size_t BeginSerialWaits(pollfd* fds, size_t room) {
  size_t n = 0;
  for (TtySerial* device : OpenDevices()) {
    if (n < room) fds[n++] = device->BeginForegroundWait();
  }
  return n;
}

void EndSerialWaits(const pollfd* fds, size_t count) {
  size_t n = 0;
  for (TtySerial* device : OpenDevices()) {
    if (n < count) device->EndForegroundWait(fds[n++].revents);
  }
}

void ResumeSerialReceiving() {
  for (TtySerial* device : OpenDevices()) device->ResumeReceiving();
}

std::unique_ptr<pc::SerialDevice> MakeTtySerial(const std::string& path) {
  return std::make_unique<TtySerial>(path);
}

bool SerialDevicePresent(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode) && IsSerialLine(st.st_rdev);
}

}  // namespace host
