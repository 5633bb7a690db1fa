// Scratch files of the safety net: made new in the memory's hidden folder (never beside
// the memory, where a file of the user's may have any name), named after the process
// that made them, and removed by the next saver once that process has ended, so files
// left by killed saves never pile up.
#pragma once
#include <string>

#include "host/safety/safe_files.h"

namespace host {

// ".PID-N.tmp": this process's scratch name number n.
std::string ScratchName(unsigned n);
// A scratch file of this process created new (O_EXCL) in the open folder; its name in
// name. Not opened when anything is there already.
Fd CreateScratch(int folder, std::string& name);
// Removes this user's scratch files in the open folder whose process has ended.
void RemoveStaleScratch(int folder);

}  // namespace host
