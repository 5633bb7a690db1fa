// Wakes the foreground from its idle sleep; safe to call from any thread.
#pragma once

namespace host {
void WakeIdle();
}  // namespace host
