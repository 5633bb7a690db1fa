// Long random key sequences through the main loop, the editor, the file selector (F7)
// and the settings panel (F1), with the Alt key held and released on the way. The
// serial port is there but silent; the printer takes everything.
#include <cstddef>
#include <cstdint>

#include "fuzz_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return -1;
  test::TestMachine& m = fuzz::Machine();
  for (size_t i = 0; i < size; ++i) {
    const uint8_t b = data[i];
    if (b < 0x80) {
      m.host.Key(b, 0);
    } else if (b < 0xF0) {
      m.host.Ext(fuzz::kScans[(b - 0x80) % sizeof fuzz::kScans]);
    } else if (b < 0xF8) {
      m.host.Then([] { pc::SetShiftFlags(pc::ShiftFlags() ^ pc::SHIFT_ALT); });
    } else {
      m.host.Key(0, b);  // a scan code no table names
    }
  }
  fuzz::Leave(m);
  fuzz::CheckRun(m, m.Run());
  return 0;
}
