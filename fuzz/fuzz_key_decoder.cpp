// Bytes from the terminal into the key decoder, in every form it reads: xterm and VT220
// sequences, rxvt's, the Linux console's, bracketed paste, UTF-8, the kitty keyboard
// protocol's reports and the terminal's answers, cut into reads at any point and with
// any pause between them. The input is a series of reads: a header byte (the low five
// bits the read's length, the high three the pause before it, or a switch of the kitty
// mode and the console's shift state), then the read's bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "host/terminal/key_decoder.h"

namespace {

constexpr int64_t kPausesMs[7] = {0, 1, 10, 49, 51, 200, 1001};

void Check(bool ok) {
  if (!ok) std::abort();
}

// Every event is one the host knows, and a key is something DOS can hand over.
void CheckEvents(host::KeyDecoder& d, size_t& events) {
  for (const host::InputEvent& e : d.Take()) {
    ++events;
    switch (e.kind) {
      case host::InputEvent::kKey:
        Check(e.ascii != 0 || e.scan != 0);
        break;
      case host::InputEvent::kCursorStyle:
        Check(e.ascii <= 6);
        break;
      case host::InputEvent::kAlt:
      case host::InputEvent::kKittyReply:
      case host::InputEvent::kFocusOut:
      case host::InputEvent::kInterrupt:
      case host::InputEvent::kSuspend:
        break;
      default:
        Check(false);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return -1;
  host::KeyDecoder d;
  int64_t now = 0;
  bool kitty = false, shift = false;
  size_t events = 0, pos = 0;
  while (pos < size) {
    const uint8_t header = data[pos++];
    const int pause = header >> 5;
    if (pause == 7) {
      kitty = !kitty;
      shift = (header & 1) != 0;
      d.SetKittyMode(kitty);
      d.SetShiftHeld(shift);
    } else {
      now += kPausesMs[pause];
    }
    // What the host does before it reads: resolve held input whose time has come.
    d.Expire(now);
    size_t n = header & 31;
    if (n > size - pos) n = size - pos;
    d.Feed(reinterpret_cast<const char*>(data + pos), n, now);
    pos += n;
    CheckEvents(d, events);
  }
  // Nothing is held for ever: once both time-outs have passed, every byte is resolved.
  for (int i = 0; i < 3 && d.Deadline() >= 0; ++i) {
    now = d.Deadline();
    d.Expire(now);
  }
  CheckEvents(d, events);
  Check(d.Deadline() < 0);
  // No byte becomes more than a few events (a kitty report: the key and the Alt key).
  Check(events <= 4 * size + 4);
  return 0;
}
