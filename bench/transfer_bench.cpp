// Transfer timing against the virtual radio tool on a real pty: each full receive and
// send as a ratio to the line's own time for that exchange at 1200, 9600 and 19200
// baud, the CPU a 1200-baud receive uses as a fraction of its wall time, and the
// unpaced time per record. One line per figure.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "host/serial/serial_device.h"
#include "mainscreen/reset.h"
#include "memory/config.h"
#include "memory/memory_image.h"
#include "pc/machine.h"
#include "radio/transfers.h"
#include "support/wall_clock_host.h"

namespace {

std::string ToolPath() {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "zq5270-radio";
  self[n] = 0;
  std::string dir(self);
  return dir.substr(0, dir.rfind('/') + 1) + "zq5270-radio";
}

// The radio tool on a pty linked at a scratch path, for as long as the object lives.
class Tool {
 public:
  explicit Tool(int baud) {
    char tmpl[] = "/tmp/zqbench.XXXXXX";
    dir_ = mkdtemp(tmpl);
    link_ = dir_ + "/radio";
    std::string tool = ToolPath(), baudText = std::to_string(baud);
    pid_ = fork();
    if (pid_ == 0) {
      if (baud) {
        execl(tool.c_str(), tool.c_str(), "--link", link_.c_str(), "--baud", baudText.c_str(),
              (char*)nullptr);
      } else {
        execl(tool.c_str(), tool.c_str(), "--link", link_.c_str(), (char*)nullptr);
      }
      _exit(127);
    }
    struct stat st;
    for (int i = 0; i < 400 && lstat(link_.c_str(), &st) != 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  ~Tool() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    rmdir(dir_.c_str());
  }
  const std::string& link() const { return link_; }

 private:
  std::string dir_, link_;
  pid_t pid_ = -1;
};

uint8_t BaudCodeOf(int baud) {
  for (uint8_t code = 1; code <= 8; ++code) {
    if ((75 << code) == baud) return code;
  }
  return 4;
}

double CpuSeconds() {
  rusage u;
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Timing {
  bool ok;
  double wall, cpu;
};

template <typename F>
Timing Measure(F transfer) {
  double cpu0 = CpuSeconds();
  auto t0 = std::chrono::steady_clock::now();
  bool ok = transfer() != 0;
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return {ok, wall, CpuSeconds() - cpu0};
}

// A machine bound to the tool's pty; the memory image starts from the defaults.
struct Machine {
  test::WallClockHost host;
  explicit Machine(const std::string& device, int baud) {
    host.SetSerial(0, host::MakeTtySerial(device));
    pc::MachineConfig config;
    config.dataDir = config.tempDir = "/tmp";
    pc::PowerOn(host, config);
    zq::ResetSystem();
    zq::Config.BaudCode = BaudCodeOf(baud ? baud : 19200);
    zq::Config.PortFlags = 0;
  }
};

// Byte-times of each exchange on the line: the probe's zero and its echo; a read is
// three bytes out and their echoes, then 18 answer bytes; a write packet is 21 bytes
// out, each with its echo.
constexpr double kReceiveByteTimes = 2 + 111 * (3 * 2 + 18);
constexpr double kSendByteTimes = 2 + 111 * 21 * 2;

}  // namespace

int main() {
  int status = 0;
  for (int baud : {1200, 9600, 19200}) {
    Tool tool(baud);
    Machine machine(tool.link(), baud);
    double byteTime = 10.0 / baud;
    Timing rx = Measure([] { return zq::ReceiveMemory(); });
    Timing tx = Measure([] { return zq::SendMemory(67); });
    if (!rx.ok || !tx.ok) {
      std::printf("transfer at %d baud: FAILED (receive %d, send %d)\n", baud, rx.ok, tx.ok);
      status = 1;
      continue;
    }
    std::printf("receive at %5d baud: %.3f of line time (%.2f s, line %.2f s)\n", baud,
                rx.wall / (kReceiveByteTimes * byteTime), rx.wall, kReceiveByteTimes * byteTime);
    std::printf("send    at %5d baud: %.3f of line time (%.2f s, line %.2f s)\n", baud,
                tx.wall / (kSendByteTimes * byteTime), tx.wall, kSendByteTimes * byteTime);
    if (baud == 1200) {
      std::printf("cpu during a 1200-baud receive: %.2f%% of wall time\n",
                  100.0 * rx.cpu / rx.wall);
    }
  }
  {
    Tool tool(0);
    Machine machine(tool.link(), 0);
    Timing rx = Measure([] { return zq::ReceiveMemory(); });
    Timing tx = Measure([] { return zq::SendMemory(67); });
    if (!rx.ok || !tx.ok) {
      std::printf("unpaced transfer: FAILED\n");
      status = 1;
    } else {
      std::printf("unpaced receive: %.1f us per record\n", rx.wall * 1e6 / 111);
      std::printf("unpaced send:    %.1f us per record\n", tx.wall * 1e6 / 111);
    }
  }
  return status;
}
