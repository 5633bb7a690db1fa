// Puts every module of the system back to its state at program load (tests run the
// program many times in one process).
#pragma once

namespace zq {
void ResetSystem();
}  // namespace zq
