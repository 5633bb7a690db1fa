// The descriptor behind WakeIdle, for the idle sleep to wait on.
#pragma once

namespace host {

// Readable after WakeIdle until drained; -1 when none could be made.
int WakeFd();
void DrainWake();

}  // namespace host
