// Turns the bytes a terminal sends for keys into PC keystrokes: xterm and its kin,
// VT220, rxvt, the Linux console, screen / tmux, bracketed paste and the kitty keyboard
// protocol. Pure: bytes and times in, events out, so it runs without a terminal.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct InputEvent {
  enum Kind : uint8_t {
    kKey,          // a keystroke: ascii, scan (ascii 0 for an extended key)
    kAlt,          // the Alt key went down (down true) or up
    kKittyReply,   // the terminal answered the keyboard protocol query
    kFocusOut,     // the terminal lost focus: held keys are no longer known
    kInterrupt,    // Ctrl-C reported as a key (the terminal raised no signal)
    kSuspend,      // Ctrl-Z, as its byte or reported as a key
    kCursorStyle,  // the terminal reported its cursor style: ascii is the DECSCUSR number
  };
  Kind kind = kKey;
  uint8_t ascii = 0, scan = 0;
  bool down = false;
};

class KeyDecoder {
 public:
  // How long a lone ESC (or a lone byte with the meta bit) waits for the rest of a
  // sequence before it counts as a key of its own.
  static constexpr int64_t kEscTimeoutMs = 50;
  // A paste whose end marker never comes ends after this much silence.
  static constexpr int64_t kPasteTimeoutMs = 1000;

  // Bytes read from the terminal at time nowMs (any monotonic clock in milliseconds).
  void Feed(const char* data, size_t n, int64_t nowMs);
  // When held input must be resolved by Expire, or -1 when nothing is held.
  int64_t Deadline() const;
  // Resolves held input once its deadline has passed.
  void Expire(int64_t nowMs);
  // The events decoded so far, oldest first; clears them.
  std::vector<InputEvent> Take();

  // The Linux console tells Shift-Tab from Tab only through its shift state.
  void SetShiftHeld(bool held) { shiftHeld_ = held; }
  // Keys come as kitty keyboard protocol reports (Alt is then tracked from them).
  void SetKittyMode(bool on) { kitty_ = on; }
  bool InPaste() const { return inPaste_; }

 private:
  void Process(bool force);
  size_t ParseOne(size_t pos, bool force);
  size_t ParseEscape(size_t pos, bool force);
  static constexpr size_t kMayBeReply = ~size_t(0);
  size_t ParseCursorStyleReply(size_t pos);
  size_t ParseCsi(size_t start, size_t p, bool force, uint8_t extraMods);
  size_t ParseSs3(size_t start, size_t p, bool force, uint8_t extraMods);
  size_t ParseUtf8(size_t pos, bool force, bool paste);
  size_t ParsePaste(size_t pos, bool force);

  // A finished CSI sequence: params text, final byte.
  void HandleCsi(const std::string& params, bool hasIntermediate, uint8_t final, uint8_t extraMods);
  void HandleKitty(const std::vector<std::vector<int>>& fields);
  void TrackAlt(bool down);

  void EmitKey(uint8_t ascii, uint8_t scan);
  void EmitAscii(uint8_t ch, uint8_t mods);
  void EmitMeta(uint8_t byte);
  void EmitNamed(int key, uint8_t mods);

  std::string buf_;
  std::vector<InputEvent> out_;
  int64_t lastFeed_ = 0;
  bool inPaste_ = false;
  bool pasteAfterCr_ = false;
  bool shiftHeld_ = false;
  bool kitty_ = false;
  bool altDown_ = false;
};

}  // namespace host
