#include "host/signals/signals.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>

#include "host/sound/speaker_console.h"
#include "host/terminal/terminal_mode.h"

namespace host {

namespace {
int wakePipe[2] = {-1, -1};
std::atomic<int> termination{0};
std::atomic<long> terminationAt{0};  // monotonic seconds of the first request
std::atomic<bool> windowChanged{false}, suspendAsked{false}, continued{false};

// A second termination request this long after the first ends the program at once, in
// case its own exit sequence cannot finish.
constexpr long kForceAfterSeconds = 2;

long MonotonicSeconds() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return long(ts.tv_sec);
}

// Keeps errno because the interrupted code may be about to read it. If the pipe is full the byte
// is dropped, but the unread ones already keep the read end readable.
void Wake() {
  int saved = errno;
  char b = 1;
  if (wakePipe[1] >= 0) (void)!::write(wakePipe[1], &b, 1);
  errno = saved;
}

void OnTerminate(int sig) {
  int expected = 0;
  // Only the first signal is kept. If it came at second 100, another at 101 just wakes the
  // foreground, while a SIGINT at 102 exits with status 130.
  if (termination.compare_exchange_strong(expected, sig)) {
    terminationAt.store(MonotonicSeconds());
  } else if (MonotonicSeconds() - terminationAt.load() >= kForceAfterSeconds) {
    SilenceConsoleSpeaker();
    GiveTerminalBack();
    _exit(128 + sig);
  }
  Wake();
}

void OnWindowChange(int) {
  windowChanged.store(true);
  Wake();
}

void OnContinue(int) {
  continued.store(true);
  Wake();
}

void OnSuspend(int) {
  if (TerminalHeld()) {
    // The foreground gives the terminal back first, between two frames.
    suspendAsked.store(true);
    Wake();
    return;
  }
  int saved = errno;
  signal(SIGTSTP, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  // SIGTSTP is blocked while its own handler runs, so without this the raise would stay pending
  // instead of stopping the process here.
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTSTP);
  struct sigaction sa = {};
  sa.sa_handler = OnSuspend;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &sa, nullptr);
  errno = saved;
}

void OnCrash(int sig) {
  SilenceConsoleSpeaker();
  GiveTerminalBack();
  raise(sig);  // the handler was reset: the default action follows
}

void Install(int sig, void (*fn)(int), int flags) {
  struct sigaction sa = {};
  sa.sa_handler = fn;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  sigaction(sig, &sa, nullptr);
}
}  // namespace

void InstallSignalHandlers() {
  if (wakePipe[0] < 0) {
    if (pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) wakePipe[0] = wakePipe[1] = -1;
  }
  // A stack of its own so a stack overflow can still give the terminal back.
  static char altStack[64 * 1024];
  stack_t ss = {};
  ss.ss_sp = altStack;
  ss.ss_size = sizeof altStack;
  sigaltstack(&ss, nullptr);

  for (int sig : {SIGINT, SIGTERM, SIGHUP}) Install(sig, OnTerminate, SA_RESTART);
  Install(SIGWINCH, OnWindowChange, SA_RESTART);
  Install(SIGCONT, OnContinue, SA_RESTART);
  Install(SIGTSTP, OnSuspend, SA_RESTART);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT, SIGTRAP, SIGSYS}) {
    // SA_RESETHAND makes the raise in OnCrash take the default action, and SA_NODEFER lets it
    // arrive while the handler is still running.
    Install(sig, OnCrash, SA_RESETHAND | SA_NODEFER | SA_ONSTACK);
  }
}

int SignalWakeFd() { return wakePipe[0]; }

void DrainSignalWake() {
  char buf[64];
  if (wakePipe[0] < 0) return;
  // Ends when the empty pipe fails the read, which relies on O_NONBLOCK; a blocking pipe would
  // hang here.
  while (::read(wakePipe[0], buf, sizeof buf) > 0) {
  }
}

int TerminationSignal() { return termination.load(); }

// Writes no wake byte, unlike OnTerminate, and changes nothing once a termination is noted.
void RequestTermination(int sig) {
  int expected = 0;
  if (termination.compare_exchange_strong(expected, sig)) terminationAt.store(MonotonicSeconds());
}

// The exchange reads and clears in one step, so a signal landing meanwhile is not lost; several
// before a call count as one.
bool TakeWindowChange() { return windowChanged.exchange(false); }
bool TakeSuspend() { return suspendAsked.exchange(false); }
bool TakeContinue() { return continued.exchange(false); }

void StopSelf() {
  signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
  Install(SIGTSTP, OnSuspend, SA_RESTART);
}

void StopJob() {
  signal(SIGTSTP, SIG_DFL);
  kill(0, SIGTSTP);  // this process too: it stops here until continued
  Install(SIGTSTP, OnSuspend, SA_RESTART);
}

void ResetSignalState() {
  termination.store(0);
  windowChanged.store(false);
  suspendAsked.store(false);
  continued.store(false);
  DrainSignalWake();
}

}  // namespace host
