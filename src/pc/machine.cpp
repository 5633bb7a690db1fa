/*
 * Resets the virtual PC and runs a program on it, turning its return, exit or termination into one
 * status. RunProgram reports to the bound host, so PowerOn or BindHost must come first.
 */
#include "pc/machine.h"

#include <vector>

#include "pc/clock.h"
#include "pc/dos.h"
#include "pc/idle.h"
#include "pc/keyboard.h"
#include "pc/memory.h"
#include "pc/ports.h"
#include "pc/speaker.h"
#include "pc/uart.h"

namespace pc {

void ResetIdle();

namespace {
Host* bound = nullptr;
// Built on first use, so a hook can be added during static initialisation in any order.
std::vector<ResetHook>& Hooks() {
  static std::vector<ResetHook> hooks;
  return hooks;
}
}  // namespace

void BindHost(Host* h) { bound = h; }
bool HostBound() { return bound != nullptr; }
// Needs a bound host: there is no null check.
Host& host() { return *bound; }

void AddPowerOnHook(ResetHook hook) {
  for (ResetHook h : Hooks())
    if (h == hook) return;
  Hooks().push_back(hook);
}

void PowerOn(Host& h, const MachineConfig& config) {
  BindHost(&h);
  // Memory is cleared before ResetSerialHardware, which writes the port table into it.
  ResetMemory(config.monochrome);
  UnmapAllPorts();
  speaker().Reset();
  cgaStatus().Reset();
  MapPorts(0x42, 2, &speaker());
  MapPorts(0x61, 1, &speaker());
  MapPorts(0x3DA, 1, &cgaStatus());
  ResetSerialHardware();
  ResetKeyboard();
  ResetClock();
  ResetDos();
  ResetIdle();
  DosSetDrives(config.dataDir, config.tempDir);
  for (ResetHook hook : Hooks()) hook();
}

int RunProgram(ProgramEntry entry, const std::vector<std::string>& args,
               TerminateHandler onTerminate) {
  // argv points into this copy, so the program may change its arguments without touching the
  // caller's.
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  int status = 0;
  try {
    status = entry(int(copy.size()), argv.data());
  } catch (const ProgramExit& e) {
    status = e.status;
  } catch (const TerminationRequest& t) {
    // Without a handler, signal 15 gives 143.
    status = 128 + t.signal;
    if (onTerminate) {
      // The handler may itself end in ProgramExit, whose status then counts.
      try {
        status = onTerminate(t.signal);
      } catch (const ProgramExit& e) {
        status = e.status;
      }
    }
  }
  // A termination that came while the program ended by itself is reported by the
  // signal, unless the program had a failure of its own to report.
  if (status == 0) {
    if (int sig = host().TerminationRequested()) status = 128 + sig;
  }
  host().ProgramEnded(status);
  return status;
}

}  // namespace pc
