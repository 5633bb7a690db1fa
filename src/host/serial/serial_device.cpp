// A tty, USB adapter or pty behind the virtual UART.
#include "host/serial/serial_device.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>

#include "host/serial/serial_line_kind.h"
#include "host/serial/serial_termios.h"
#include "host/signals/wakeup.h"

namespace host {

namespace {

class TtySerial : public pc::SerialDevice {
 public:
  explicit TtySerial(std::string path) : path_(std::move(path)) {}
  ~TtySerial() override { Close(); }

  bool Present() const override { return IsOpen() || SerialDevicePresent(path_); }

  bool Open(ReceiveFn fn, void* ctx) override {
    if (IsOpen()) return true;
    struct stat named;
    if (::stat(path_.c_str(), &named) != 0 || !S_ISCHR(named.st_mode) ||
        !IsSerialLine(named.st_rdev)) {
      return false;  // not a line: left untouched, not even opened
    }
    int fd = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    // The path may have been pointed elsewhere since it was looked at.
    struct stat opened;
    termios line;
    if (fstat(fd, &opened) != 0 || opened.st_rdev != named.st_rdev || tcgetattr(fd, &line) != 0) {
      ::close(fd);
      return false;
    }
    {
      std::lock_guard<std::mutex> lock(mu_);
      fd_ = fd;
      ApplyTermios();
    }
    // Whatever the line held before the program took it is not for this link.
    tcflush(fd, TCIOFLUSH);
    alive_.store(true);
    stop_.store(false);
    fn_ = fn;
    ctx_ = ctx;
    reader_ = std::thread(&TtySerial::ReadLoop, this, fd);
    return true;
  }

  void Close() override {
    if (!reader_.joinable()) return;
    stop_.store(true);
    reader_.join();
    std::lock_guard<std::mutex> lock(mu_);
    ::close(fd_);
    fd_ = -1;
  }

  bool IsOpen() const override { return reader_.joinable(); }

  void SetFormat(uint32_t baud, int dataBits, int parity, int stopBits) override {
    std::lock_guard<std::mutex> lock(mu_);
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

 private:
  void ApplyTermios() {
    termios t{};
    if (tcgetattr(fd_, &t) != 0) return;
    MakeRawLine(t, baud_, dataBits_, parity_, stopBits_);
    (void)tcsetattr(fd_, TCSANOW, &t);
  }

  void ReadLoop(int fd) {
    uint8_t buf[256];
    while (!stop_.load()) {
      pollfd p{fd, POLLIN, 0};
      int r = ::poll(&p, 1, 50);  // short, so Close is answered promptly
      if (r < 0) {
        if (errno == EINTR) continue;
        break;
      }
      if (r == 0) continue;
      if (p.revents & POLLIN) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
          for (ssize_t i = 0; i < n; ++i) fn_(ctx_, buf[i]);
          WakeIdle();
          continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        // EIO, ENXIO or end of file: the device has gone (a pulled adapter, a closed pty).
        alive_.store(false);
        WakeIdle();
        return;
      }
      if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
        alive_.store(false);
        WakeIdle();
        return;
      }
    }
  }

  const std::string path_;
  mutable std::mutex mu_;  // fd_ and the line format
  int fd_ = -1;
  uint32_t baud_ = 1200;
  int dataBits_ = 8, parity_ = 0, stopBits_ = 1;
  std::atomic<bool> alive_{true};
  std::atomic<bool> stop_{false};
  ReceiveFn fn_ = nullptr;
  void* ctx_ = nullptr;
  std::thread reader_;
};

}  // namespace

std::unique_ptr<pc::SerialDevice> MakeTtySerial(const std::string& path) {
  return std::make_unique<TtySerial>(path);
}

bool SerialDevicePresent(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode) && IsSerialLine(st.st_rdev);
}

}  // namespace host
