// The Linux console's own speaker, sounded with the PC timer's divisor.
#pragma once
#include <cstdint>

namespace host {

// Remembers the console to sound (a file descriptor of a virtual console), or -1.
void SetConsoleSpeaker(int fd);
// Sounds the tone of the timer divisor, or stops it (divisor 0 or off).
void SoundConsoleSpeaker(bool on, uint16_t divisor);
// Stops any tone. Async-signal-safe.
void SilenceConsoleSpeaker();

}  // namespace host
