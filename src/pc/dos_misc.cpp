/*
 * Sends the program's output to the bound host, ends the program by throwing, and resets handles
 * and interrupt vectors.
 */
#include "pc/dos.h"
#include "pc/host.h"

namespace pc {

void CloseAllHandles();
void ResetVectors();

void DosWriteStdout(const char* text, size_t n) { host().Output(1, text, n); }
void DosWriteStderr(const char* text, size_t n) { host().Output(2, text, n); }

void DosExit(int status) { throw ProgramExit{status}; }

void ResetDos() {
  CloseAllHandles();
  ResetVectors();
}

}  // namespace pc
