// The real program on a pty, measured from the terminal's side: time to the first
// complete frame (with a memory file to load), CPU used while it waits for a key, and
// bytes written to the terminal for one keystroke. Prints one line per figure.
//   terminal_bench [path/to/zq5270] [idle seconds]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

std::string ProgramNextToMe() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "build/zq5270";
  buf[n] = 0;
  return (std::filesystem::path(buf).parent_path() / "zq5270").string();
}

// One run of the program on a fresh pty and a fresh data directory.
class PtyProgram {
 public:
  PtyProgram(const std::string& program, const std::string& dir) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) Die("pty");
    std::string slave = ptsname(master_);
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    ioctl(master_, TIOCSWINSZ, &ws);
    started_ = Clock::now();
    pid_ = fork();
    if (pid_ < 0) Die("fork");
    if (pid_ == 0) {
      setsid();
      int fd = open(slave.c_str(), O_RDWR);
      if (fd < 0) _exit(127);
      ioctl(fd, TIOCSCTTY, 0);
      dup2(fd, 0);
      dup2(fd, 1);
      int err = open((dir + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(err >= 0 ? err : fd, 2);
      close(master_);
      setenv("TERM", "xterm-256color", 1);
      setenv("ZQ5270_DIR", dir.c_str(), 1);
      setenv("ZQ5270_COM1", (dir + "/no-port").c_str(), 1);
      setenv("ZQ5270_COM2", (dir + "/no-port2").c_str(), 1);
      setenv("ZQ5270_PRINTER", (dir + "/printer.txt").c_str(), 1);
      unsetenv("NO_COLOR");
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }

  ~PtyProgram() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  // Reads what the program writes for up to timeoutMs; answers the terminal queries
  // a real terminal answers. Returns the bytes read.
  size_t Pump(int timeoutMs) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return 0;
    char buf[65536];
    ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) {
      eof_ = true;
      return 0;
    }
    out_.append(buf, size_t(n));
    Answer();
    return size_t(n);
  }

  // Reads until nothing arrives for quietMs (or maxMs in all); returns bytes read.
  size_t DrainUntilQuiet(int quietMs, int maxMs) {
    size_t total = 0;
    auto end = Clock::now() + std::chrono::milliseconds(maxMs);
    while (!eof_ && Clock::now() < end) {
      size_t n = Pump(quietMs);
      if (n == 0) break;
      total += n;
    }
    return total;
  }

  bool WaitFor(const std::vector<std::string>& marks, int maxMs) {
    auto end = Clock::now() + std::chrono::milliseconds(maxMs);
    while (!eof_ && Clock::now() < end) {
      bool all = true;
      for (const auto& m : marks) all = all && out_.find(m) != std::string::npos;
      if (all) return true;
      Pump(5);
    }
    return false;
  }

  void Send(const std::string& bytes) {
    if (write(master_, bytes.data(), bytes.size()) < 0) Die("write");
  }

  // CPU time used by the program so far, in seconds.
  double CpuSeconds() const {
    std::ifstream sched("/proc/" + std::to_string(pid_) + "/schedstat");
    unsigned long long ns = 0;
    if (sched >> ns) return double(ns) / 1e9;
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string s((std::istreambuf_iterator<char>(stat)), {});
    size_t close = s.rfind(')');
    if (close == std::string::npos) return 0;
    std::vector<std::string> f;
    size_t pos = close + 2;
    while (pos < s.size()) {
      size_t sp = s.find(' ', pos);
      f.push_back(s.substr(pos, sp - pos));
      if (sp == std::string::npos) break;
      pos = sp + 1;
    }
    if (f.size() < 13) return 0;
    return double(std::stoull(f[11]) + std::stoull(f[12])) / double(sysconf(_SC_CLK_TCK));
  }

  // Ends the program with Esc and waits; returns the exit status or -1.
  // Esc is sent alone and again after a pause until the program ends (a first Esc in
  // an edited field only restores it).
  int Quit() {
    for (int attempt = 0; attempt < 4; ++attempt) {
      Send("\x1b");
      auto end = Clock::now() + std::chrono::milliseconds(500);
      while (Clock::now() < end) {
        Pump(20);
        int status;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
          pid_ = -1;
          return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
      }
    }
    return -1;
  }

  bool CursorKeysApplication() const {
    size_t on = out_.rfind("\x1b[?1h"), off = out_.rfind("\x1b[?1l");
    return on != std::string::npos && (off == std::string::npos || off < on);
  }

  Clock::time_point started() const { return started_; }
  const std::string& out() const { return out_; }

 private:
  static void Die(const char* what) {
    std::perror(what);
    std::exit(1);
  }

  void Answer() {
    for (;;) {
      size_t da = out_.find("\x1b[c", answered_), da0 = out_.find("\x1b[0c", answered_);
      size_t cpr = out_.find("\x1b[6n", answered_);
      size_t first = std::min({da, da0, cpr});
      if (first == std::string::npos) return;
      if (first == cpr) {
        Send("\x1b[1;1R");
        answered_ = first + 4;
      } else {
        Send("\x1b[?62;22c");
        answered_ = first + (first == da ? 3 : 4);
      }
    }
  }

  int master_ = -1;
  pid_t pid_ = -1;
  bool eof_ = false;
  std::string out_;
  size_t answered_ = 0;
  Clock::time_point started_;
};

std::string ScratchDir() {
  const char* base = std::getenv("TMPDIR");
  std::string tmpl = std::string(base && *base ? base : "/tmp") + "/zqbench.XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back(0);
  if (!mkdtemp(buf.data())) std::exit(1);
  return buf.data();
}

// A memory with every channel of banks 1 to 3 filled, so a page change redraws whole
// rows of other frequencies and labels.
void WriteSampleMemory(const std::string& dir) {
  std::string img(2886, '\0');
  auto put = [&](int record, int offset, const std::string& bytes) {
    img.replace(size_t(record * 26 + offset), bytes.size(), bytes);
  };
  for (int k = 0; k < 100; ++k) {
    int bank = k / 10, ch = k % 10;
    char label[32];
    std::snprintf(label, sizeof label, "BANK %d CHAN %-2d  ", bank + 1, ch + 1);
    if (bank < 3) {
      int32_t freq = 1440000 + bank * 20000 + ch * 250;
      img[size_t(k * 26)] = 0x20;
      put(k, 4, std::string(reinterpret_cast<const char*>(&freq), 4));  // little-endian host
      put(k, 8, std::string(label, 16));
    } else {
      img[size_t(k * 26)] = 0x10;
      put(k, 8, std::string(16, ' '));
    }
  }
  for (int b = 0; b < 10; ++b) {
    char label[32];
    std::snprintf(label, sizeof label, "  SAMPLE BANK %d ", (b + 1) % 10);
    put(100 + b, 8, std::string(label, 16));
  }
  img[110 * 26] = 0x11;
  img[110 * 26 + 24] = 0x07;  // banks 1 to 3 enabled
  std::ofstream(dir + "/DEFAULT.DAT", std::ios::binary) << img;
}

const std::vector<std::string> kFrameMarks = {"TAVREN Mobile Receiver", "SAMPLE BANK 1",
                                              "BANK 1 CHAN 10", "Send"};

}  // namespace

int main(int argc, char** argv) {
  std::string program = argc > 1 ? argv[1] : ProgramNextToMe();
  int idleSeconds = argc > 2 ? std::atoi(argv[2]) : 10;
  if (access(program.c_str(), X_OK) != 0) {
    std::printf("terminal_bench: no program at %s\n", program.c_str());
    return 1;
  }
  signal(SIGPIPE, SIG_IGN);

  // Start-up: fork to the first frame that holds the title, a bank label and the
  // command bar, over several runs.
  std::vector<double> startMs;
  for (int i = 0; i < 9; ++i) {
    std::string dir = ScratchDir();
    WriteSampleMemory(dir);
    {
      PtyProgram p(program, dir);
      if (!p.WaitFor(kFrameMarks, 5000)) {
        std::printf("start-up: no complete frame within 5 s (%zu bytes seen)\n", p.out().size());
        return 1;
      }
      startMs.push_back(Seconds(Clock::now() - p.started()) * 1000);
      p.DrainUntilQuiet(50, 1000);
      p.Quit();
    }
    std::filesystem::remove_all(dir);
  }
  std::sort(startMs.begin(), startMs.end());
  std::printf("start-up to first complete frame: median %.1f ms, best %.1f ms, worst %.1f ms"
              " (target < 20 ms)\n",
              startMs[startMs.size() / 2], startMs.front(), startMs.back());

  std::string dir = ScratchDir();
  WriteSampleMemory(dir);
  PtyProgram p(program, dir);
  if (!p.WaitFor(kFrameMarks, 5000)) return 1;
  size_t frameBytes = p.out().size() + p.DrainUntilQuiet(200, 3000);
  std::printf("first frame: %zu bytes to the terminal\n", frameBytes);

  // Idle: the program waits for a key.
  double cpu0 = p.CpuSeconds();
  auto t0 = Clock::now();
  size_t idleBytes = 0;
  while (Clock::now() - t0 < std::chrono::seconds(idleSeconds)) idleBytes += p.Pump(100);
  double wall = Seconds(Clock::now() - t0);
  double cpu = p.CpuSeconds() - cpu0;
  std::printf("idle for %.1f s waiting for a key: CPU %.3f%% of one core (%.1f ms),"
              " %zu bytes written (target < 0.2%%)\n",
              wall, 100.0 * cpu / wall, cpu * 1000, idleBytes);

  // Keystrokes.
  const std::string down = p.CursorKeysApplication() ? "\x1bOB" : "\x1b[B";
  std::vector<size_t> moves;
  for (int i = 0; i < 5; ++i) {
    p.Send(down);
    moves.push_back(p.DrainUntilQuiet(150, 2000));
  }
  std::sort(moves.begin(), moves.end());
  std::printf("move to the next channel (Down): median %zu bytes, max %zu bytes"
              " (target < 300)\n",
              moves[moves.size() / 2], moves.back());
  p.Send("\x1b[6~");
  size_t page = p.DrainUntilQuiet(150, 2000);
  std::printf("page change (PgDn, ten filled rows to ten others): %zu bytes\n", page);
  p.Send("1");
  size_t digit = p.DrainUntilQuiet(150, 2000);
  std::printf("one typed digit: %zu bytes\n", digit);
  int status = p.Quit();
  std::printf("exit after Esc: status %d\n", status);
  std::filesystem::remove_all(dir);
  return 0;
}
