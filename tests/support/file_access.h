// File permissions that bind in a test run as root: while a NoFileOverride lives, the
// process has no capability that overrides them (it gets them back afterwards).
#pragma once
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace test {

class NoFileOverride {
 public:
  NoFileOverride() {
    if (Get(saved_)) {
      __user_cap_data_struct data[2] = {saved_[0], saved_[1]};
      for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        data[cap / 32].effective &= ~(1u << (cap % 32));
      }
      dropped_ = Set(data);
    }
  }
  ~NoFileOverride() {
    if (dropped_) Set(saved_);
  }
  NoFileOverride(const NoFileOverride&) = delete;
  NoFileOverride& operator=(const NoFileOverride&) = delete;

 private:
  static bool Get(__user_cap_data_struct* data) {
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
  }
  static bool Set(__user_cap_data_struct* data) {
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, data) == 0;
  }
  __user_cap_data_struct saved_[2] = {};
  bool dropped_ = false;
};

}  // namespace test
