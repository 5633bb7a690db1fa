// The line trace's cost: a full receive from the virtual radio tool on a real pty,
// traced into a file and untraced, at 19200 baud and unpaced; the best of three runs
// each, and the traced time as a ratio of the untraced.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "host/serial/serial_device.h"
#include "host/trace/traced_serial.h"
#include "mainscreen/reset.h"
#include "memory/config.h"
#include "pc/machine.h"
#include "radio/transfers.h"
#include "radio_tool.h"
#include "support/wall_clock_host.h"

namespace {

class Tool {
 public:
  explicit Tool(int baud) : dir_(ScratchDir()), link_(dir_ + "/radio") {
    radio_.emplace(link_, baud);
  }
  ~Tool() {
    radio_.reset();  // the tool removes its link as it ends, then the folder is empty
    unlink(trace().c_str());
    rmdir(dir_.c_str());
  }
  const std::string& link() const { return link_; }
  std::string trace() const { return dir_ + "/trace.txt"; }

 private:
  static std::string ScratchDir() {
    char tmpl[] = "/tmp/zqtrace.XXXXXX";
    const char* dir = mkdtemp(tmpl);
    return dir ? dir : "/tmp";
  }

  std::string dir_, link_;
  std::optional<bench::RadioTool> radio_;
};

// The best wall time of three full receives, traced or not; a negative time for a
// receive that failed.
double BestReceive(const Tool& tool, bool traced) {
  test::WallClockHost host;
  std::unique_ptr<pc::SerialDevice> device = host::MakeTtySerial(tool.link());
  if (traced) {
    device = host::TraceSerial(std::move(device), "COM1", tool.link(), tool.trace(),
                               [](const std::string& m) { std::printf("trace: %s\n", m.c_str()); });
  }
  host.SetSerial(0, std::move(device));
  pc::MachineConfig config;
  config.dataDir = config.tempDir = "/tmp";
  pc::PowerOn(host, config);
  zq::ResetSystem();
  zq::Config.BaudCode = 8;  // 19200
  zq::Config.PortFlags = 0;
  double best = 1e9;
  for (int run = 0; run < 3; ++run) {
    auto t0 = std::chrono::steady_clock::now();
    if (!zq::ReceiveMemory()) return -1;
    best = std::min(best,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

}  // namespace

int main() {
  int status = 0;
  for (int baud : {19200, 0}) {
    Tool tool(baud);
    double plain = BestReceive(tool, false);
    double traced = BestReceive(tool, true);
    const char* line = baud ? "receive at 19200 baud" : "unpaced receive      ";
    if (plain < 0 || traced < 0) {
      std::printf("%s: FAILED\n", line);
      status = 1;
      continue;
    }
    std::printf("%s: untraced %.3f s, traced %.3f s, ratio %.3f\n", line, plain, traced,
                traced / plain);
  }
  return status;
}
