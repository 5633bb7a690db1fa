// The companion's transfers, whole processes, beside a bare blocking client doing the
// same exchange on the same simulated line, and beside the previous release's
// companion when its build is given, all in one run. At 19200 and 9600 baud: a
// receive, a send and a 10-channel update; unpaced: a receive, and a receive over a
// memory that held something else (saved whole, with its history version, beside the
// bare client saving as safely). Medians of 5 rounds (21 unpaced),
// each client taking its turn within a round; the line floor is the bytes on the line
// (both ways) x 10 / baud.
//
// Each client has a radio tool of its own (this build's zq5270-radio) on its own pty
// and its own data folder, so one client's use of a line never counts against
// another's. Before every update the radio's memory is received again and 10 channels
// are edited (not timed): the update then sends those 10 and the header. A paced send
// takes longer than a second, so the radio's stamp is never the new one; unpaced, two
// sends in a row would wait for the next second, and that wait is measured apart. Every
// run starts 60 ms after the one before (not timed): see Timed.
//   link_bench [--previous DIR]   (DIR holds the previous release's zq5270-cli; also
//                                  $ZQ_BENCH_PREVIOUS)
//   link_bench --bare receive|send|update PATH BAUD [FILE]   (the bare client, as a
//                                  process; FILE: save what was received there)
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// ---- The bare client: blocking reads of one byte at a time, nothing else. ----

int line = -1;

int Echoed(unsigned char byte) {
  unsigned char echo;
  return write(line, &byte, 1) == 1 && read(line, &echo, 1) == 1 && echo == byte;
}

int ReadAll(unsigned char* bytes, int count) {
  for (int got = 0; got < count;) {
    ssize_t n = read(line, bytes + got, size_t(count - got));
    if (n <= 0) return 0;
    got += int(n);
  }
  return 1;
}

// Record r's address: channels bank x 16 + channel (from 0x11), banks 0xB1..0xBA, the
// header 0x01 to read and 0x00 to write.
unsigned char Address(int record, int forWrite) {
  if (record == 110) return forWrite ? 0x00 : 0x01;
  return (unsigned char)(((record / 10 + 1) << 4) | (record % 10 + 1));
}

int ReadRecord(int record, unsigned char* answer) {
  return Echoed(0xDD) && Echoed(Address(record, 0)) && Echoed(0xEE) && ReadAll(answer, 18);
}

int WriteRecord(int record, const unsigned char* data) {
  unsigned char packet[21] = {0xCC, Address(record, 1), 0xEE};
  std::memcpy(packet + 3, data, 18);
  for (unsigned char b : packet) {
    if (!Echoed(b)) return 0;
  }
  return 1;
}

speed_t SpeedOf(int baud) { return baud == 9600 ? B9600 : baud == 1200 ? B1200 : B19200; }

// The same exchanges as the companion's: the probe; then every record read, or the
// header read and every record (send) or 10 channels and the header (update) written;
// what is written is what was read. No unlock byte: its echo, not awaited, would come
// after the next link's flush, and that link would take it for the probe's.
// What a client that keeps the memory must do at least: the file written whole under
// another name, flushed, put in place, and the folder flushed.
int SaveDurably(const char* file, const unsigned char (*records)[18]) {
  std::string target = file, scratch = target + ".new";
  std::string folder = target.substr(0, target.rfind('/'));
  unsigned char image[2886] = {};
  for (int r = 0; r < 111; ++r) std::memcpy(image + r * 26, records[r], 18);
  int fd = open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return 0;
  bool ok = write(fd, image, sizeof image) == ssize_t(sizeof image) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok && rename(scratch.c_str(), target.c_str()) == 0;
  int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ok = ok && dir >= 0 && fsync(dir) == 0;
  if (dir >= 0) close(dir);
  return ok;
}

int BareMain(const char* mode, const char* path, int baud, const char* saveTo) {
  line = open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios t{};
  if (line < 0 || tcgetattr(line, &t) != 0) return 2;
  cfmakeraw(&t);
  cfsetispeed(&t, SpeedOf(baud));
  cfsetospeed(&t, SpeedOf(baud));
  // Reads block for their byte with no timer of their own; a radio that never answers
  // ends the client by the alarm.
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  tcsetattr(line, TCSANOW, &t);
  alarm(60);
  tcflush(line, TCIOFLUSH);
  static unsigned char records[111][18];
  int ok = Echoed(0);
  if (std::strcmp(mode, "receive") == 0) {
    for (int r = 0; ok && r < 111; ++r) ok = ReadRecord(r, records[r]);
  } else {
    ok = ok && ReadRecord(110, records[110]);
    int last = std::strcmp(mode, "send") == 0 ? 110 : 10;
    for (int r = 0; ok && r < last; ++r) ok = WriteRecord(r, records[r]);
    ok = ok && WriteRecord(110, records[110]);
  }
  close(line);
  if (ok && saveTo) ok = SaveDurably(saveTo, records);
  return ok ? 0 : 1;
}

// ---- The run. ----

std::string self;

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// Runs a command with its output thrown away and the environment given: its wall time,
// or -1 when it failed.
// A link begun within the quiet window of the last one's unlock byte waits out the rest
// of it (its echo may still come); each run starts after that window, as a user's
// next command does.
double Timed(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  double wall = Seconds(std::chrono::steady_clock::now() - t0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? wall : -1;
}

// One client: the bare one, this build's companion or the previous release's, with its
// radio tool, line and data folder.
struct Client {
  std::string name, cli;  // cli empty: the bare client
  std::string dir, link, memory;
  pid_t radio = -1;
  std::vector<double> rx, tx, up, changed;

  std::vector<std::string> Env() const {
    return {"ZQ5270_DIR=" + dir, "XDG_STATE_HOME=" + dir + "/state", "ZQ5270_TRACE="};
  }
  double Run(const std::string& what, int baud, const std::string& file) const {
    if (cli.empty()) return Timed({self, "--bare", what, link, std::to_string(baud)}, Env());
    return RunCli(what, baud, file);
  }
  // A receive over a memory that holds something else (not timed: one channel's label
  // changed first), so the whole save is made, with its history version; the bare
  // client saves what it received as safely as a file can be saved, and no more.
  double ReceiveOverChanged(int round) const {
    if (cli.empty()) {
      return Timed({self, "--bare", "receive", link, "0", dir + "/CH.DAT"}, Env());
    }
    if (Timed({cli, "set", "CH", "1", "--label", "ROUND " + std::to_string(round)}, Env()) < 0) {
      return -1;
    }
    return RunCli("receive", 0, "CH");
  }
  double RunCli(const std::string& what, int baud, const std::string& file) const {
    std::vector<std::string> argv = {cli, what, "--port", link};
    if (baud) argv.insert(argv.end(), {"--baud", std::to_string(baud)});
    argv.push_back(file);
    return Timed(argv, Env());
  }
  // Not timed: the radio's memory received and 10 channels edited, for an update.
  bool PrepareUpdate(int baud, int round) const {
    if (cli.empty()) return true;
    return Run("receive", baud, "UP") >= 0 &&
           Timed({cli, "set", "UP", "1-10", "--label", "ROUND " + std::to_string(round)}, Env()) >=
               0;
  }
  void StartRadio(const std::string& tool, int baud) {
    std::string b = std::to_string(baud);
    radio = fork();
    if (radio == 0) {
      if (baud) {
        execl(tool.c_str(), tool.c_str(), "--link", link.c_str(), "--memory", memory.c_str(),
              "--baud", b.c_str(), (char*)nullptr);
      } else {
        execl(tool.c_str(), tool.c_str(), "--link", link.c_str(), "--memory", memory.c_str(),
              (char*)nullptr);
      }
      _exit(127);
    }
    struct stat st;
    for (int i = 0; i < 400 && lstat(link.c_str(), &st) != 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  void StopRadio() {
    if (radio > 0) {
      kill(radio, SIGTERM);
      waitpid(radio, nullptr, 0);
    }
    radio = -1;
    unlink(link.c_str());
  }
};

// The median, or with best the least (what the machine allowed at its quietest); -1
// when a run failed.
double Median(std::vector<double> v, bool best = false) {
  if (v.empty()) return -1;
  for (double x : v) {
    if (x < 0) return -1;
  }
  std::sort(v.begin(), v.end());
  return best ? v.front() : v[v.size() / 2];
}

// Bytes each way on the line: the probe and its echo; a read is 3 bytes out with their
// echoes and 18 back; a write packet 21 out with their echoes.
constexpr int kProbe = 2, kRead = 3 * 2 + 18, kWrite = 21 * 2;
constexpr int kReceiveBytes = kProbe + 111 * kRead;
constexpr int kSendBytes = kProbe + kRead + 111 * kWrite;
constexpr int kUpdateBytes = kProbe + kRead + 11 * kWrite;

void Row(const char* what, int baud, int bytes, const std::vector<Client>& clients,
         std::vector<double> Client::*figure) {
  double bare = Median(clients[0].*figure), bareBest = Median(clients[0].*figure, true);
  std::printf("| %s | ", what);
  if (baud) {
    std::printf("%.3f s |", bytes * 10.0 / baud);
  } else {
    std::printf("- |");
  }
  for (const Client& c : clients) {
    double m = Median(c.*figure);
    if (m < 0) {
      std::printf(" FAILED |");
    } else if (&c == &clients[0]) {
      std::printf(" %.4f s |", m);
    } else {
      std::printf(" %.4f s (%.3f; best %.3f) |", m, m / bare, Median(c.*figure, true) / bareBest);
    }
  }
  std::printf("\n");
  std::fflush(stdout);
}

std::string Dirname(const std::string& path) { return path.substr(0, path.rfind('/')); }

}  // namespace

int main(int argc, char** argv) {
  if ((argc == 5 || argc == 6) && std::strcmp(argv[1], "--bare") == 0) {
    return BareMain(argv[2], argv[3], std::atoi(argv[4]), argc == 6 ? argv[5] : nullptr);
  }
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return 2;
  exe[n] = 0;
  self = exe;
  std::string here = Dirname(self);
  const char* previous = std::getenv("ZQ_BENCH_PREVIOUS");
  if (argc == 3 && std::strcmp(argv[1], "--previous") == 0) previous = argv[2];

  char tmpl[] = "/tmp/zqlinkbench.XXXXXX";
  std::string root = mkdtemp(tmpl);
  // The radio's memory: a sample made by the tests' own script.
  std::string image = root + "/radio.img";
  std::string make = "python3 '" + here + "/../tests/e2e/make_sample_memory.py' '" + image +
                     "' --radio >/dev/null 2>&1";
  std::string source = std::getenv("ZQ_SOURCE_DIR") ? std::getenv("ZQ_SOURCE_DIR") : "";
  if (!source.empty()) {
    make = "python3 '" + source + "/tests/e2e/make_sample_memory.py' '" + image +
           "' --radio >/dev/null 2>&1";
  }
  if (std::system(make.c_str()) != 0) {
    std::fprintf(stderr, "link_bench: cannot make the radio's memory (set ZQ_SOURCE_DIR)\n");
    return 2;
  }
  std::vector<Client> clients(previous && *previous ? 3 : 2);
  clients[0].name = "bare client";
  clients[1].name = "this build";
  clients[1].cli = here + "/zq5270-cli";
  if (clients.size() > 2) {
    clients[2].name = "previous release";
    clients[2].cli = std::string(previous) + "/zq5270-cli";
  }
  for (Client& c : clients) {
    c.dir = root + "/" + std::to_string(&c - clients.data());
    c.link = c.dir + "/line";
    c.memory = c.dir + "/radio.img";
    mkdir(c.dir.c_str(), 0700);
  }
  std::printf("| transfer | line floor |");
  for (const Client& c : clients)
    std::printf(" %s%s |", c.name.c_str(), &c == &clients[0] ? "" : " (/ bare)");
  std::printf("\n|---|---|");
  for (size_t i = 0; i < clients.size(); ++i) std::printf("---|");
  std::printf("\n");
  const int kRounds = 5;
  int status = 0;
  for (int baud : {19200, 9600, 0}) {
    for (Client& c : clients) {
      std::string copy = "cp '" + image + "' '" + c.memory + "'";
      if (std::system(copy.c_str()) != 0) return 2;
      c.rx.clear();
      c.tx.clear();
      c.up.clear();
      c.changed.clear();
      c.StartRadio(here + "/zq5270-radio", baud);
      c.Run("receive", baud, "RX");  // the line's first link, not timed
      if (!baud) c.Run("receive", baud, "CH");
    }
    // Unpaced, a run is tens of milliseconds, which a busy machine sways: more rounds.
    for (int round = 0; round < (baud ? kRounds : 4 * kRounds + 1); ++round) {
      for (Client& c : clients) {
        c.rx.push_back(c.Run("receive", baud, "RX"));
        if (!baud) {
          c.changed.push_back(c.ReceiveOverChanged(round));
          continue;
        }
        c.tx.push_back(c.Run("send", baud, "RX"));
        if (!c.PrepareUpdate(baud, round)) c.up.push_back(-1);
        c.up.push_back(c.Run("update", baud, "UP"));
      }
    }
    if (baud) {
      std::string at = " at " + std::to_string(baud);
      Row(("receive" + at).c_str(), baud, kReceiveBytes, clients, &Client::rx);
      Row(("send" + at).c_str(), baud, kSendBytes, clients, &Client::tx);
      Row(("10-channel update" + at).c_str(), baud, kUpdateBytes, clients, &Client::up);
    } else {
      Row("unpaced receive (whole process)", 0, kReceiveBytes, clients, &Client::rx);
      Row("unpaced receive over a changed memory (the bare client saving as safely)", 0,
          kReceiveBytes, clients, &Client::changed);
      // Two sends in a row: when the second begins within the second the first stamped,
      // it waits for the next second, so that its stamp is not the radio's. Reported
      // apart, for what it is: what the second took more than the first.
      for (size_t i = 1; i < clients.size(); ++i) {
        const Client& c = clients[i];
        std::printf("unpaced sends back to back, %s: the second took", c.name.c_str());
        for (int pair = 0; pair < 3; ++pair) {
          double first = c.Run("send", 0, "RX"), second = c.Run("send", 0, "RX");
          std::printf(" %+.3f s", second - first);
        }
        std::printf(" more than the first\n");
      }
    }
    for (Client& c : clients) {
      for (auto* v : {&c.rx, &c.tx, &c.up, &c.changed}) {
        if (Median(*v) < 0 && !v->empty()) status = 1;
      }
      c.StopRadio();
    }
  }
  std::string clean = "rm -rf '" + root + "'";
  (void)!std::system(clean.c_str());
  return status;
}
