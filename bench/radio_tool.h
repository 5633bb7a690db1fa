// The virtual radio tool (zq5270-radio, beside the benchmark) on a pty linked at a path,
// for as long as the object lives; baud 0 runs it unpaced.
#pragma once
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace bench {

inline std::string RadioToolPath() {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "zq5270-radio";
  self[n] = 0;
  std::string dir(self);
  return dir.substr(0, dir.rfind('/') + 1) + "zq5270-radio";
}

class RadioTool {
 public:
  RadioTool(const std::string& link, int baud) {
    std::string tool = RadioToolPath(), baudText = std::to_string(baud);
    pid_ = fork();
    if (pid_ == 0) {
      if (baud) {
        execl(tool.c_str(), tool.c_str(), "--link", link.c_str(), "--baud", baudText.c_str(),
              (char*)nullptr);
      } else {
        execl(tool.c_str(), tool.c_str(), "--link", link.c_str(), (char*)nullptr);
      }
      _exit(127);
    }
    // The link appears once the tool has made its pty.
    struct stat st;
    for (int i = 0; i < 400 && lstat(link.c_str(), &st) != 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  ~RadioTool() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  RadioTool(const RadioTool&) = delete;
  RadioTool& operator=(const RadioTool&) = delete;

 private:
  pid_t pid_ = -1;
};

}  // namespace bench
