#include "host/sound/speaker_console.h"

#include <linux/kd.h>
#include <sys/ioctl.h>

#include <atomic>

namespace host {

namespace {
std::atomic<int> consoleFd{-1};
std::atomic<bool> sounding{false};
}  // namespace

void SetConsoleSpeaker(int fd) { consoleFd.store(fd); }

void SoundConsoleSpeaker(bool on, uint16_t divisor) {
  int fd = consoleFd.load();
  if (fd < 0) return;
  // The console takes the same count the PC timer divides its 1.19 MHz clock by.
  unsigned long count = on ? divisor : 0;
  if (ioctl(fd, KIOCSOUND, count) == 0) sounding.store(count != 0);
}

void SilenceConsoleSpeaker() {
  int fd = consoleFd.load();
  if (fd >= 0 && sounding.exchange(false)) ioctl(fd, KIOCSOUND, 0ul);
}

}  // namespace host
