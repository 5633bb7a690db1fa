#include "host/printer/printer_command.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "host/printer/printer_status.h"

extern char** environ;

namespace host {

namespace {

// Runs /bin/sh -c command with its standard input from inputFd and its output and
// errors to /dev/null (a spooler's chatter must never reach the screen).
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

  // The command starts with no signals blocked and SIGPIPE at its default.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  char sh[] = "/bin/sh", dashC[] = "-c";
  std::string text = command;
  char* argv[] = {sh, dashC, text.data(), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, "/bin/sh", &actions, &attr, argv, environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  return pid;
}

}  // namespace

bool CommandPrinter::Start() {
  if (fd_ >= 0) return true;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  pid_t pid = SpawnCommand(command_, fds[0], fds[1]);
  ::close(fds[0]);
  if (pid < 0) {
    ::close(fds[1]);
    return false;
  }
  pid_ = pid;
  fd_ = fds[1];
  broken_ = false;
  pendingCr_ = false;
  return true;
}

bool CommandPrinter::Send(uint8_t ch) {
  if (broken_) return false;
  if (!WriteAllBytes(fd_, &ch, 1)) broken_ = true;
  return !broken_;
}

uint8_t CommandPrinter::Init() {
  EndJob();
  if (commandFailed_) {
    commandFailed_ = false;
    return kPrinterIoError;
  }
  return Start() ? kPrinterReady : kPrinterNotReady;
}

uint8_t CommandPrinter::Write(uint8_t ch) {
  if (fd_ < 0 && commandFailed_) {
    commandFailed_ = false;
    return kPrinterIoError;
  }
  if (!Start()) return kPrinterNotReady;
  bool ok = true;
  if (pendingCr_ && ch != '\n') ok = Send('\n');
  pendingCr_ = ch == '\r';
  ok = Send(ch) && ok;
  return ok ? kPrinterReady : kPrinterIoError;
}

void CommandPrinter::EndJob() {
  if (fd_ < 0) return;
  if (pendingCr_) Send('\n');
  ::close(fd_);
  fd_ = -1;
  pendingCr_ = false;
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(pid_, &status, 0);
  } while (r < 0 && errno == EINTR);
  pid_ = -1;
  // Someone else reaped it (ECHILD): nothing is known, nothing is reported.
  if (r > 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) commandFailed_ = true;
}

}  // namespace host
