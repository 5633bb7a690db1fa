#include "cli/fleet.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "cli/messages.h"
#include "cli/subcommand.h"
#include "cli/transfer.h"
#include "cli/transfer_progress.h"
#include "host/printer/printer_status.h"
#include "memory/memory_image.h"
#include "pc/host.h"
#include "pc/idle.h"

namespace cli {

namespace {

constexpr char kProgressMark = '\x02';
constexpr char kResultMark = '\x01';
constexpr int kLineCells = 20;

std::string Hex(const uint8_t* bytes, size_t n) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  s.reserve(2 * n);
  for (size_t i = 0; i < n; ++i) {
    s += digits[bytes[i] >> 4];
    s += digits[bytes[i] & 15];
  }
  return s;
}

std::string Unhex(const std::string& hex) {
  std::string bytes;
  auto value = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes += char(value(hex[i]) << 4 | value(hex[i + 1]));
  }
  return bytes;
}

void WriteAll(int fd, const std::string& text) {
  host::WriteAllBytes(fd, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// A link of several, in the child process: its results and messages go to the pipes,
// its progress as lines the parent reads, then one line with its outcome and image.
[[noreturn]] void RunChild(const std::string& value, int outFd, int errFd, int clockShift,
                           const std::function<int(const std::string&)>& run) {
  SetOutputs(outFd, errFd);
  ReportProgressTo(errFd);
  // Links at once would mix their lines in one trace: each has a file of its own beside
  // it, named after its port.
  if (const char* trace = std::getenv("ZQ5270_TRACE"); trace && *trace) {
    std::string name = value.substr(value.find_last_of('/') + 1);
    for (char& c : name) {
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_') c = '-';
    }
    ::setenv("ZQ5270_TRACE", (std::string(trace) + "-" + name).c_str(), 1);
  }
  ShiftClockBack(clockShift);
  int status = 1;
  LinkOutcome = "failed";
  try {
    status = run(value);
  } catch (const Failure& f) {
    if (!f.why.empty()) Complain(f.what, f.why);
    if (LinkOutcome.rfind("failed: ", 0) != 0) LinkOutcome = "failed: " + Printable(f.why);
    status = f.status;
  } catch (const pc::TerminationRequest&) {
    status = 128 + pc::host().TerminationRequested();
  } catch (const UsageError& e) {
    Complain(value, e.message);
    LinkOutcome = "failed: " + e.message;
    status = 2;
  }
  std::string result = std::string(1, kResultMark) + std::to_string(status) + " " +
                       (zq::ImageChanged ? "1" : "0") + " " +
                       Hex(zq::ImageBytes(), size_t(zq::IMAGE_SIZE)) + " " + LinkOutcome + "\n";
  WriteAll(outFd, result);
  // Nothing of the parent's (its hold on FILE, its buffers) is the child's to end.
  ::_exit(0);
}

struct Child {
  FleetResult result;
  pid_t pid = -1;
  int outFd = -1, errFd = -1;
  std::string outText, errText;
  std::string label;
  int done = 0, total = 0;
  int lastTenth = -1;
  bool finished = false;
};

// The progress of every radio: on a terminal a line each, redrawn in place; else a line
// per port and tenth.
class FleetProgress {
 public:
  explicit FleetProgress(std::vector<Child>& children)
      : children_(children), terminal_(RedrawsLines(ErrorFd())) {
    for (const Child& c : children_) width_ = std::max(width_, c.result.shown.size());
    // Lines redrawn in place must all be on the screen: more radios than rows get a line
    // per tenth, as a pipe does.
    winsize size{};
    if (terminal_ && ::ioctl(ErrorFd(), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 &&
        children_.size() + 1 >= size.ws_row) {
      terminal_ = false;
    }
    // A line that wrapped would take two rows and spoil the redraw.
    if (size.ws_col > 1) columns_ = size_t(size.ws_col) - 1;
  }

  void Changed(Child& c) {
    if (!terminal_) {
      if (c.total <= 0 || c.finished) return;
      int tenth = c.done * 10 / c.total;
      if (tenth == c.lastTenth) return;
      c.lastTenth = tenth;
      Note(c.result.shown + ": " + c.label + ": " + std::to_string(c.done) + " of " +
           std::to_string(c.total) + " records");
      return;
    }
    std::string text;
    if (drawn_) text += "\x1b[" + std::to_string(children_.size()) + "A";
    for (const Child& k : children_) text += "\r" + Line(k).substr(0, columns_) + "\x1b[K\n";
    WriteAll(ErrorFd(), text);
    drawn_ = true;
  }

 private:
  std::string Line(const Child& c) const {
    std::string name = c.result.shown;
    name.resize(width_, ' ');
    if (c.finished) return name + "  " + Printable(c.result.outcome);
    if (c.total <= 0) return name + "  linking";
    std::string bar(size_t(c.done * kLineCells / c.total), '#');
    bar.resize(kLineCells, '.');
    return name + "  " + c.label + " [" + bar + "] " + std::to_string(c.done) + " of " +
           std::to_string(c.total);
  }

  std::vector<Child>& children_;
  bool terminal_;
  bool drawn_ = false;
  size_t width_ = 0;
  size_t columns_ = 79;
};

// Takes the complete lines of the child's standard error: progress lines move its line,
// the rest is its messages.
void TakeErrLines(Child& c, std::string& pending, FleetProgress& progress) {
  size_t end;
  while ((end = pending.find('\n')) != std::string::npos) {
    std::string line = pending.substr(0, end);
    pending.erase(0, end + 1);
    if (!line.empty() && line[0] == kProgressMark) {
      // "\x02LABEL DONE TOTAL"
      size_t b = line.rfind(' '), a = line.rfind(' ', b - 1);
      if (a == std::string::npos || b == std::string::npos) continue;
      c.label = line.substr(1, a - 1);
      c.done = std::atoi(line.c_str() + a + 1);
      c.total = std::atoi(line.c_str() + b + 1);
      progress.Changed(c);
    } else {
      c.result.err += line + "\n";
    }
  }
}

void TakeResult(Child& c) {
  // The mark is no character any message can hold: they are made printable first.
  size_t at = c.outText.rfind(kResultMark);
  if (at == std::string::npos) {
    c.result.out = c.outText;
    return;
  }
  c.result.out = c.outText.substr(0, at);
  std::string line = c.outText.substr(at + 1);
  if (!line.empty() && line.back() == '\n') line.pop_back();
  size_t a = line.find(' '), b = line.find(' ', a + 1), d = line.find(' ', b + 1);
  if (a == std::string::npos || b == std::string::npos || d == std::string::npos) return;
  c.result.status = std::atoi(line.c_str());
  c.result.imageChanged = line[a + 1] == '1';
  c.result.image = Unhex(line.substr(b + 1, d - b - 1));
  c.result.outcome = line.substr(d + 1);
}

}  // namespace

std::vector<FleetResult> RunAtOnce(const std::vector<std::string>& ports,
                                   const std::function<int(const std::string&)>& run) {
  std::vector<Child> children(ports.size());
  for (size_t i = 0; i < ports.size(); ++i) {
    children[i].result.value = ports[i];
    children[i].result.shown = ChoosePort(ports[i]).shown;
  }
  // Every link's clock starts its second now, so the stamps they make agree.
  int clockShift = pc::host().Now().micro;
  std::vector<int> parentEnds;
  for (Child& c : children) {
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
      throw Failure{"zq5270-cli",
                    std::string("cannot run a link per port: ") + std::strerror(errno)};
    }
    pid_t pid = ::fork();
    if (pid < 0) {
      throw Failure{"zq5270-cli",
                    std::string("cannot run a link per port: ") + std::strerror(errno)};
    }
    if (pid == 0) {
      for (int fd : parentEnds) ::close(fd);
      ::close(out[0]);
      ::close(err[0]);
      RunChild(c.result.value, out[1], err[1], clockShift, run);
    }
    ::close(out[1]);
    ::close(err[1]);
    c.pid = pid;
    c.outFd = out[0];
    c.errFd = err[0];
    parentEnds.push_back(out[0]);
    parentEnds.push_back(err[0]);
  }

  FleetProgress progress(children);
  progress.Changed(children[0]);
  bool forwarded = false;
  for (;;) {
    std::vector<pollfd> fds;
    std::vector<std::pair<Child*, bool>> whose;  // the child, and whether it is its errors
    for (Child& c : children) {
      if (c.outFd >= 0) {
        fds.push_back({c.outFd, POLLIN, 0});
        whose.push_back({&c, false});
      }
      if (c.errFd >= 0) {
        fds.push_back({c.errFd, POLLIN, 0});
        whose.push_back({&c, true});
      }
    }
    if (fds.empty()) break;
    // The links' own waits go through their idle; here the parent only waits for them.
    int ready = ::poll(fds.data(), fds.size(), -1);
    // A signal for the parent alone (a kill of its pid) ends every link as Ctrl-C does:
    // each gives its port back and says where it stopped.
    if (int sig = pc::host().TerminationRequested(); sig && !forwarded) {
      forwarded = true;
      for (Child& c : children) {
        if (!c.finished) ::kill(c.pid, sig);
      }
    }
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (size_t i = 0; i < fds.size(); ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Child& c = *whose[i].first;
      bool isErr = whose[i].second;
      char buf[8192];
      ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ::close(fds[i].fd);
        (isErr ? c.errFd : c.outFd) = -1;
        if (c.outFd < 0 && c.errFd < 0) {
          int status = 0;
          while (::waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
          }
          TakeResult(c);
          if (c.result.outcome.empty()) {
            c.result.status = 1;
            c.result.outcome = WIFSIGNALED(status) ? "failed: its link was ended by signal " +
                                                         std::to_string(WTERMSIG(status))
                                                   : "failed: its link ended without a word";
          }
          c.finished = true;
          progress.Changed(c);
        }
        continue;
      }
      if (isErr) {
        c.errText.append(buf, size_t(n));
        TakeErrLines(c, c.errText, progress);
      } else {
        c.outText.append(buf, size_t(n));
      }
    }
  }
  std::vector<FleetResult> results;
  for (Child& c : children) {
    if (!c.errText.empty()) c.result.err += c.errText + "\n";
    results.push_back(c.result);
  }
  return results;
}

}  // namespace cli
