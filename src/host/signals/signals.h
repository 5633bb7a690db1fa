// The signals the terminal program answers: termination requests (Ctrl-C, kill, hang-up),
// window size changes, suspend and continue, and crashes (the terminal is given back
// before the crash takes its course). Handlers only note the signal and wake the idle
// sleep through a self-pipe; the foreground does the work.
#pragma once

namespace host {

void InstallSignalHandlers();

// Readable while a signal has been noted since the last drain.
int SignalWakeFd();
void DrainSignalWake();

// The first termination signal, or 0.
int TerminationSignal();
// Notes a termination as if the signal had come (the terminal hung up unseen).
void RequestTermination(int signal);

// Each returns whether the event came since the last call.
bool TakeWindowChange();
bool TakeSuspend();
bool TakeContinue();

// Stops this process alone (a stop signal sent to it); returns once it is continued.
void StopSelf();
// Stops the whole job (the process group) as the terminal's own Ctrl-Z does, so a
// script that started the program stops with it; returns once it is continued.
void StopJob();

// Forgets every noted signal (for tests that run the host repeatedly).
void ResetSignalState();

}  // namespace host
