// Transfer timing against the virtual radio tool on a real pty. For 1200, 9600 and
// 19200 baud: the floor (a bare blocking client doing the same exchange: write a byte,
// read its echo, no threads), then the program's full receive and send, each as a
// ratio to the line's own time and the program's also to the floor measured just
// before it. The CPU a 1200-baud receive uses as a fraction of its wall time, and,
// unpaced, the cost per echoed byte of the program and of the bare client.
//
// The program is the system on the terminal host, as zq5270 runs: its terminal is a
// pty of this process whose other end is read and thrown away. Its transfers follow a
// link of its own on the line (not timed), as a user's next one does.
//   transfer_bench [BAUD ...]   (default 1200 9600 19200 0; 0 is unpaced)
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "host/terminal/terminal_host.h"
#include "mainscreen/reset.h"
#include "memory/config.h"
#include "pc/machine.h"
#include "radio/freq_plan.h"
#include "radio/link.h"
#include "radio/transfers.h"
#include "radio_tool.h"
#include "virtualradio/radio.h"

namespace {

FILE* report = stdout;

// The bare client: blocking reads, one byte at a time, as little as a client can do.
class BareClient {
 public:
  explicit BareClient(const std::string& path) {
    fd_ = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios t{};
    if (fd_ < 0 || tcgetattr(fd_, &t) != 0) return;
    cfmakeraw(&t);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 10;  // a read gives up after a second
    tcsetattr(fd_, TCSANOW, &t);
    tcflush(fd_, TCIOFLUSH);
  }
  ~BareClient() {
    if (fd_ >= 0) close(fd_);
  }
  bool Echoed(uint8_t byte) {
    uint8_t echo;
    return write(fd_, &byte, 1) == 1 && read(fd_, &echo, 1) == 1 && echo == byte;
  }
  bool Read(uint8_t* bytes, int count) {
    for (int got = 0; got < count;) {
      ssize_t n = read(fd_, bytes + got, size_t(count - got));
      if (n <= 0) return false;
      got += int(n);
    }
    return true;
  }

  // The receive's exchange: the probe, then a read request per record and its answer.
  int Receive(std::vector<std::vector<uint8_t>>& answers) {
    if (!Echoed(0)) return 0;
    answers.clear();
    for (int a = 0; a < 256; ++a) {
      if (virtualradio::RecordOfReadAddress(uint8_t(a)) < 0) continue;
      std::vector<uint8_t> answer(18);
      if (!Echoed(0xDD) || !Echoed(uint8_t(a)) || !Echoed(0xEE) || !Read(answer.data(), 18)) {
        return 0;
      }
      answers.push_back(answer);
    }
    return 1;
  }
  // The send's exchange: the probe, the header's read request and answer, then a write
  // packet per record, every byte echoed. What was received is written back, so the
  // radio's memory stays as it was, but for its stamp, which is blanked: the program's
  // send that follows then never waits for the next second to make a stamp the radio
  // does not hold, and its figure is the link's, not the clock's.
  int Send(const std::vector<std::vector<uint8_t>>& answers) {
    uint8_t header[18];
    if (!Echoed(0) || !Echoed(0xDD) || !Echoed(0x01) || !Echoed(0xEE) || !Read(header, 18)) {
      return 0;
    }
    size_t next = 0;
    for (int a = 0; a < 256; ++a) {
      if (virtualradio::RecordOfReadAddress(uint8_t(a)) < 0 || next >= answers.size()) continue;
      uint8_t packet[21] = {0xCC, uint8_t(a == 0x01 ? 0x00 : a), 0xEE};
      std::memcpy(packet + 3, answers[next++].data(), 18);
      if (a == 0x01) zq::PackLabel("                ", packet + 3 + 4);
      for (uint8_t b : packet) {
        if (!Echoed(b)) return 0;
      }
    }
    return 1;
  }

 private:
  int fd_ = -1;
};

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

double MedianWall(std::vector<Timing> v) {
  std::sort(v.begin(), v.end(), [](const Timing& a, const Timing& b) { return a.wall < b.wall; });
  return v[v.size() / 2].wall;
}

// This process's terminal becomes a pty of 80 x 25 whose output is drained and dropped;
// the reports go to the standard output it had.
class ScratchTerminal {
 public:
  ScratchTerminal() {
    int slave;
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    if (openpty(&master_, &slave, nullptr, nullptr, &ws) != 0) return;
    report = fdopen(dup(1), "w");
    setvbuf(report, nullptr, _IOLBF, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    close(slave);
    drain_ = std::thread([this] {
      char buf[4096];
      while (!stop_.load()) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, 50) > 0 && read(master_, buf, sizeof buf) <= 0) break;
      }
    });
  }
  ~ScratchTerminal() {
    stop_.store(true);
    if (drain_.joinable()) drain_.join();
  }

 private:
  int master_ = -1;
  std::atomic<bool> stop_{false};
  std::thread drain_;
};

uint8_t BaudCodeOf(int baud) {
  for (uint8_t code = 1; code <= 8; ++code) {
    if ((75 << code) == baud) return code;
  }
  return 8;
}

// Byte-times of each exchange on the line: the probe's zero and its echo; a read is
// three bytes out and their echoes, then 18 answer bytes; a write packet is 21 bytes
// out, each with its echo. A send reads the radio's header before its packets.
constexpr double kReceiveByteTimes = 2 + 111 * (3 * 2 + 18);
constexpr double kSendByteTimes = 2 + (3 * 2 + 18) + 111 * 21 * 2;
constexpr double kSendEchoes = 1 + 3 + 111 * 21;

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> speeds = {1200, 9600, 19200, 0};  // 0: unpaced
  if (argc > 1) speeds.clear();
  for (int i = 1; i < argc; ++i) speeds.push_back(std::atoi(argv[i]));
  char tmpl[] = "/tmp/zqbench.XXXXXX";
  std::string dir = mkdtemp(tmpl), link = dir + "/radio";
  setenv("ZQ5270_COM1", link.c_str(), 1);
  setenv("ZQ5270_COM2", (dir + "/none").c_str(), 1);
  setenv("TERM", "xterm-256color", 1);
  ScratchTerminal terminal;
  host::TerminalHost host;
  pc::MachineConfig config;
  config.dataDir = config.tempDir = dir;
  pc::PowerOn(host, config);
  host.Idle(pc::Wait::Tick);  // takes the terminal over and draws the first frame
  auto program = [](int baud) {
    zq::ResetSystem();
    zq::Config.BaudCode = BaudCodeOf(baud);
    zq::Config.PortFlags = 0;
  };
  std::vector<std::vector<uint8_t>> answers;
  int status = 0;
  for (int baud : speeds) {
    bench::RadioTool tool(link, baud);
    // Paced, one of each; unpaced, a few rounds of each in turn and the median, as
    // the figures are short enough for a busy machine to sway.
    int rounds = baud ? 1 : 7;
    std::vector<Timing> floorRx, floorTx, rx, tx;
    bool ok = true;
    for (int round = 0; round < rounds && ok; ++round) {
      {
        BareClient client(link);
        floorRx.push_back(Measure([&] { return client.Receive(answers); }));
        floorTx.push_back(Measure([&] { return client.Send(answers); }));
      }
      program(baud);
      // The program's own link on the line first, not timed: after another user of the
      // line, or on a line it has not used, a link waits for the line to fall quiet
      // (22 ms at 19200 baud), which is the line's history, not the transfer.
      if (zq::OpenLink(61) == 0) zq::CloseLink(61);
      rx.push_back(Measure([] { return zq::ReceiveMemory(); }));
      tx.push_back(Measure([] { return zq::SendMemory(67); }));
      ok = floorRx.back().ok && floorTx.back().ok && rx.back().ok && tx.back().ok;
    }
    if (!ok) {
      std::fprintf(report, "transfer at %d baud: FAILED (floor %d %d, receive %d, send %d)\n", baud,
                   floorRx.back().ok, floorTx.back().ok, rx.back().ok, tx.back().ok);
      status = 1;
      continue;
    }
    double fRx = MedianWall(floorRx), fTx = MedianWall(floorTx);
    double pRx = MedianWall(rx), pTx = MedianWall(tx);
    if (baud == 0) {
      double perEcho = pTx * 1e6 / kSendEchoes, floorPerEcho = fTx * 1e6 / kSendEchoes;
      std::fprintf(report, "unpaced send:    %.1f us per echoed byte, floor %.1f us (%.2fx)\n",
                   perEcho, floorPerEcho, perEcho / floorPerEcho);
      std::fprintf(report, "unpaced receive: %.1f us per record, floor %.1f us (%.2fx)\n",
                   pRx * 1e6 / 111, fRx * 1e6 / 111, pRx / fRx);
      continue;
    }
    double byteTime = 10.0 / baud;
    double lineRx = kReceiveByteTimes * byteTime, lineTx = kSendByteTimes * byteTime;
    std::fprintf(report, "floor   at %5d baud: receive %.3f, send %.3f of line time\n", baud,
                 fRx / lineRx, fTx / lineTx);
    std::fprintf(report, "receive at %5d baud: %.3f of line time, %.3f of the floor (%.2f s)\n",
                 baud, pRx / lineRx, pRx / fRx, pRx);
    std::fprintf(report, "send    at %5d baud: %.3f of line time, %.3f of the floor (%.2f s)\n",
                 baud, pTx / lineTx, pTx / fTx, pTx);
    if (baud == 1200) {
      std::fprintf(report, "cpu during a 1200-baud receive: %.2f%% of wall time\n",
                   100.0 * rx[0].cpu / rx[0].wall);
    }
  }
  host.ProgramEnded(0);
  rmdir(dir.c_str());
  return status;
}
