#include "host/printer/printer_command.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "host/printer/printer_status.h"

extern char** environ;

namespace host {

namespace {

// Runs /bin/sh -c command with its standard input from inputFd and its output and
// errors to /dev/null (a spooler's chatter must never reach the screen), in a process
// group of its own, so a command that never ends can be stopped with all it started.
pid_t SpawnCommand(const std::string& command, int inputFd, int otherEnd) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  posix_spawn_file_actions_adddup2(&actions, inputFd, 0);
  posix_spawn_file_actions_addclose(&actions, inputFd);
  posix_spawn_file_actions_addclose(&actions, otherEnd);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);

  // The command starts with no signals blocked and SIGPIPE and SIGXFSZ at their defaults.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  char sh[] = "/bin/sh", dashC[] = "-c";
  std::string text = command;
  char* argv[] = {sh, dashC, text.data(), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, "/bin/sh", &actions, &attr, argv, environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  return pid;
}

int OpenPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
  int fd = int(::syscall(SYS_pidfd_open, pid, 0));
  if (fd >= 0) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  return fd;
#else
  (void)pid;
  return -1;
#endif
}

// 1 ended well, 0 ended with an error, -1 still running.
int Ended(pid_t pid) {
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(pid, &status, WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == 0) return -1;
  // Someone else reaped it (ECHILD): nothing is known, nothing is reported.
  if (r < 0) return 1;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 1 : 0;
}

int64_t MonotonicMs() {
  struct timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

CommandPrinter::~CommandPrinter() {
  EndJob();
  Tend();
  for (const Left& l : left_) {
    if (l.pidFd >= 0) ::close(l.pidFd);
  }
}

bool CommandPrinter::Start() {
  if (pid_ >= 0 && fd_ >= 0) return true;
  if (pid_ >= 0) EndJob();  // a finished job: this is a new one
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  pid_t pid = SpawnCommand(command_, fds[0], fds[1]);
  ::close(fds[0]);
  if (pid < 0) {
    ::close(fds[1]);
    return false;
  }
  ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  pid_ = pid;
  fd_ = fds[1];
  pidFd_ = OpenPidFd(pid);
  busy_ = pendingCr_ = finishing_ = false;
  return true;
}

uint8_t CommandPrinter::Init() {
  // A job not waited for that failed since is the exit's to tell: this listing is a new
  // job, and the printer is as ready for it as the command can be started.
  EndJob();
  Tend();
  return Start() ? kPrinterReady : kPrinterNotReady;
}

uint8_t CommandPrinter::Write(uint8_t ch) {
  if (!Start()) return kPrinterNotReady;
  if (pendingCr_ && ch != '\n') {
    Written w = WriteByte(fd_, '\n');
    busy_ = w == Written::kFull;
    if (w != Written::kYes) return busy_ ? kPrinterBusy : kPrinterIoError;
    pendingCr_ = false;
  }
  Written w = WriteByte(fd_, ch);
  busy_ = w == Written::kFull;
  if (w == Written::kYes) pendingCr_ = ch == '\r';
  if (busy_) return kPrinterBusy;
  return w == Written::kYes ? kPrinterReady : kPrinterIoError;
}

uint8_t CommandPrinter::Finish() {
  if (pid_ < 0) return kPrinterReady;
  if (!finishing_) finishMs_ = MonotonicMs();
  finishing_ = true;
  if (fd_ >= 0 && pendingCr_) {
    Written w = WriteByte(fd_, '\n');
    busy_ = w == Written::kFull;
    if (busy_) return kPrinterBusy;
    pendingCr_ = false;
  }
  CloseInput();  // the command sees the end of its job
  int ended = Ended(pid_);
  busy_ = ended < 0;
  if (busy_) return kPrinterBusy;
  pid_ = -1;
  if (pidFd_ >= 0) ::close(pidFd_);
  pidFd_ = -1;
  return ended ? kPrinterReady : kPrinterIoError;
}

int CommandPrinter::WaitFd(short* events) const {
  if (!busy_) return -1;
  if (fd_ >= 0) {
    *events = POLLOUT;
    return fd_;
  }
  *events = POLLIN;
  return pidFd_;
}

void CommandPrinter::CloseInput() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

void CommandPrinter::EndJob() {
  if (pid_ < 0) return;
  if (pendingCr_ && fd_ >= 0) WriteByte(fd_, '\n');
  CloseInput();
  int ended = Ended(pid_);
  bool overran = finishing_ && MonotonicMs() - finishMs_ >= kFinishMs;
  if (ended < 0) {
    // Not finishing: the listing was stopped, and the command prints what it got.
    Leave(overran);
  } else if (pidFd_ >= 0) {
    ::close(pidFd_);
  }
  // A key ended the wait for the job just as it failed: nobody was told yet.
  if (ended == 0 && finishing_ && !overran) ++failedUntold_;
  pid_ = -1;
  pidFd_ = -1;
  busy_ = pendingCr_ = finishing_ = false;
}

void CommandPrinter::Leave(bool stop) {
  Left l = {pid_, pidFd_, -1, false, stop ? MonotonicMs() : -1};
  if (stop) {
    ::kill(-pid_, SIGTERM);
  } else if (finishing_) {
    l.deadlineMs = finishMs_ + kFinishMs;
    l.verdict = true;
  }
  left_.push_back(l);
}

int CommandPrinter::EndedFd() const {
  for (const Left& l : left_) {
    if (l.pidFd >= 0) return l.pidFd;
  }
  return -1;
}

int CommandPrinter::DueInMs() const {
  int64_t now = MonotonicMs(), due = -1;
  for (const Left& l : left_) {
    if (l.deadlineMs < 0) continue;
    int64_t in = l.deadlineMs > now ? l.deadlineMs - now : 0;
    if (due < 0 || in < due) due = in;
  }
  return int(due);
}

void CommandPrinter::Tend() {
  int64_t now = MonotonicMs();
  size_t kept = 0;
  for (Left& l : left_) {
    int ended = Ended(l.pid);
    if (ended >= 0) {
      if (l.verdict && ended == 0) ++failedUntold_;
      if (l.pidFd >= 0) ::close(l.pidFd);
      continue;
    }
    if (l.deadlineMs >= 0 && now >= l.deadlineMs) {
      ::kill(-l.pid, SIGTERM);  // a job that never ends has failed
      if (l.verdict) ++failedUntold_;
      l.deadlineMs = -1;
      l.verdict = false;
      l.stoppedMs = now;
    }
    left_[kept++] = l;
  }
  left_.resize(kept);
}

int64_t CommandPrinter::SettleMs() {
  EndJob();
  Tend();
  int64_t now = MonotonicMs(), longest = 0;
  for (const Left& l : left_) {
    if (l.deadlineMs > now && l.deadlineMs - now > longest) longest = l.deadlineMs - now;
  }
  return longest;
}

int CommandPrinter::Settle(bool wait) {
  EndJob();
  if (!wait) {
    for (Left& l : left_) {
      if (l.deadlineMs >= 0) l.deadlineMs = 0;  // stopped now
      l.verdict = false;
    }
  }
  // Each command with time left is waited for until it ends or its time is up, and one
  // that was stopped for a moment more, so none is left behind as a zombie.
  for (;;) {
    Tend();
    int fd = -1;
    int64_t now = MonotonicMs(), due = -1;
    for (const Left& l : left_) {
      if (l.deadlineMs >= 0) {
        fd = l.pidFd;
        due = l.deadlineMs > now ? l.deadlineMs - now : 0;
        break;
      }
      if (l.stoppedMs >= 0 && l.pidFd >= 0 && now < l.stoppedMs + kStopMs) {
        fd = l.pidFd;
        due = l.stoppedMs + kStopMs - now;
      }
    }
    if (due < 0) break;
    struct pollfd p = {fd, POLLIN, 0};
    if (::poll(&p, fd >= 0 ? 1 : 0, int(due)) < 0) break;  // a signal: no more waiting
  }
  int failed = wait ? failedUntold_ : 0;
  failedUntold_ = 0;
  return failed;
}

}  // namespace host
