// The CSI key sequences: cursor and editing keys, function keys in their xterm, VT220
// and rxvt forms, bracketed paste markers, focus reports and the kitty key reports.
#include "host/terminal/key_decoder.h"
#include "host/terminal/scan_codes.h"

namespace host {

namespace {
// Parameters split at ';' and their sub-parameters at ':'; missing numbers are -1.
std::vector<std::vector<int>> SplitParams(const std::string& text) {
  // Starts with one field holding one -1, so empty text still gives a field to fill; "1;5:3"
  // becomes {{1}, {5, 3}} and ";5" becomes {{-1}, {5}}.
  std::vector<std::vector<int>> fields(1, std::vector<int>(1, -1));
  for (char c : text) {
    if (c == ';') {
      fields.emplace_back(1, -1);
    } else if (c == ':') {
      fields.back().push_back(-1);
    } else if (c >= '0' && c <= '9') {
      int& v = fields.back().back();
      if (v < 0) v = 0;
      // Digits stop counting once the value has eight of them, so a long run cannot overflow the
      // int.
      if (v < 10000000) v = v * 10 + (c - '0');
    }
  }
  return fields;
}

// A missing field, a missing sub-parameter and an empty one (-1) all yield dflt; an explicit 0 is
// returned as 0.
int Field(const std::vector<std::vector<int>>& f, size_t i, size_t sub, int dflt) {
  if (i >= f.size() || sub >= f[i].size() || f[i][sub] < 0) return dflt;
  return f[i][sub];
}

// The key of a "CSI n ~" sequence, or -1.
int TildeKey(int n) {
  switch (n) {
    case 1:
    case 7:
      return int(NamedKey::kHome);
    case 2:
      return int(NamedKey::kIns);
    case 3:
      return int(NamedKey::kDel);
    case 4:
    case 8:
      return int(NamedKey::kEnd);
    case 5:
      return int(NamedKey::kPgUp);
    case 6:
      return int(NamedKey::kPgDn);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      // The arithmetic needs F1 to F5 to be consecutive in NamedKey, and F6 to F10 below; the
      // numbering skips 16 and 22, hence the separate ranges.
      return int(NamedKey::kF1) + n - 11;
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return int(NamedKey::kF6) + n - 17;
    case 23:
      return int(NamedKey::kF11);
    case 24:
      return int(NamedKey::kF12);
    default:
      return -1;
  }
}

// kitty's codes for keypad keys and modifier keys.
constexpr int kKittyKp0 = 57399, kKittyKp9 = 57408;
constexpr int kKittyLeftAlt = 57443, kKittyRightAlt = 57449;
constexpr int kKittyModifierFirst = 57441, kKittyModifierLast = 57452;
constexpr int kKittyLockFirst = 57358, kKittyLockLast = 57363;
}  // namespace

// ParseCsi calls this with a complete sequence; extraMods is MOD_ALT when an extra ESC came before
// it. Whatever is not recognised returns without an event, and the caller still consumes its
// bytes.
void KeyDecoder::HandleCsi(const std::string& params, bool hasIntermediate, uint8_t final,
                           uint8_t extraMods) {
  if (hasIntermediate) return;
  // Private-marker sequences must go before SplitParams, which ignores the marker and would read
  // their numbers as key parameters.
  if (!params.empty() && (params[0] == '<' || params[0] == '=' || params[0] == '>')) return;
  if (!params.empty() && params[0] == '?') {
    if (final == 'u') {
      InputEvent e;
      e.kind = InputEvent::kKittyReply;
      out_.push_back(e);
    }
    return;  // other reports (device attributes) are not keys
  }
  std::vector<std::vector<int>> f = SplitParams(params);
  if (final == 'u') return HandleKitty(f);

  int modParam = Field(f, 1, 0, 1);
  // The parameter is one more than the modifier bits: 5 gives 4, which is Ctrl. The mask keeps
  // Shift, Alt and Ctrl and drops higher bits such as the lock states.
  uint8_t mods = uint8_t(extraMods | ((modParam > 1 ? modParam - 1 : 0) & 7));
  int event = Field(f, 1, 1, 1);
  // The default of -1 leaves the Alt state alone when the report has no modifier field. This runs
  // before the release check, so releases update Alt too.
  if (kitty_ && Field(f, 1, 0, -1) >= 1) TrackAlt((modParam - 1) & MOD_ALT);
  if (event == 3) return;  // a key's release

  // Cursor and function keys carry 1 (or nothing) first; anything else is a report.
  int first = Field(f, 0, 0, 1);
  // Without this a cursor position report such as "24;80R" would come out as F3.
  if (final != '~' && final != '$' && final != '^' && final != '@' && first != 1) return;

  int key = -1;
  switch (final) {
    case 'A':
      key = int(NamedKey::kUp);
      break;
    case 'B':
      key = int(NamedKey::kDown);
      break;
    case 'C':
      key = int(NamedKey::kRight);
      break;
    case 'D':
      key = int(NamedKey::kLeft);
      break;
    case 'H':
      key = int(NamedKey::kHome);
      break;
    case 'F':
      key = int(NamedKey::kEnd);
      break;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      key = int(NamedKey::kF1) + (final - 'P');
      break;
    // rxvt: Shift with a cursor key.
    case 'a':
      key = int(NamedKey::kUp);
      mods |= MOD_SHIFT;
      break;
    case 'b':
      key = int(NamedKey::kDown);
      mods |= MOD_SHIFT;
      break;
    case 'c':
      key = int(NamedKey::kRight);
      mods |= MOD_SHIFT;
      break;
    case 'd':
      key = int(NamedKey::kLeft);
      mods |= MOD_SHIFT;
      break;
    case 'Z':
      return EmitKey(0, 15);
    case 'O':
      if (params.empty()) {
        InputEvent e;
        e.kind = InputEvent::kFocusOut;
        out_.push_back(e);
        // Cleared directly, not through TrackAlt, so no Alt-up event is queued: kFocusOut alone
        // tells the receiver.
        altDown_ = false;
      }
      return;
    case '~':
    case '$':
    case '^':
    case '@': {
      int n = Field(f, 0, 0, -1);
      if (final == '~' && n == 200) {
        // Process looks at inPaste_ before each step, so the bytes right after this marker already
        // go to ParsePaste. Clearing pasteAfterCr_ keeps a CR that ended an earlier paste from
        // swallowing a leading LF in this one.
        inPaste_ = true;
        pasteAfterCr_ = false;
        return;
      }
      key = TildeKey(n);
      if (final == '$') mods |= MOD_SHIFT;
      if (final == '^' || final == '@') mods |= MOD_CTRL;
      break;
    }
    default:
      return;  // not a key this keyboard has
  }
  if (key >= 0) EmitNamed(key, mods);
}

// Fields are code:shifted, modifiers:event and the text's code points. Alt tracking comes first,
// then keys that type nothing are dropped, then named and keypad keys are mapped, and only what
// remains is treated as text.
void KeyDecoder::HandleKitty(const std::vector<std::vector<int>>& f) {
  int code = Field(f, 0, 0, -1);
  int shifted = Field(f, 0, 1, -1);
  int modParam = Field(f, 1, 0, 1);
  uint8_t mods = uint8_t(modParam > 1 ? (modParam - 1) & 7 : 0);
  int event = Field(f, 1, 1, 1);
  // Both Alt codes lie inside the modifier range dropped below, so they must be handled first; the
  // event, not the modifier field, says whether the key is down.
  if (code == kKittyLeftAlt || code == kKittyRightAlt) {
    TrackAlt(event != 3);
    return;
  }
  // Every other key's report, a release included, brings the Alt state up to date; TrackAlt queues
  // an event only on a change.
  TrackAlt(mods & MOD_ALT);
  if (event == 3 || code < 0) return;
  if ((code >= kKittyModifierFirst && code <= kKittyModifierLast) ||
      (code >= kKittyLockFirst && code <= kKittyLockLast)) {
    return;
  }
  // With Alt also held, C and Z go on as ordinary key combinations.
  if ((mods & MOD_CTRL) && !(mods & MOD_ALT)) {
    // Reported as keys, Ctrl-C and Ctrl-Z no longer raise their signals by themselves.
    if (code == 'c') {
      InputEvent e;
      e.kind = InputEvent::kInterrupt;
      return out_.push_back(e);
    }
    if (code == 'z') {
      InputEvent e;
      e.kind = InputEvent::kSuspend;
      return out_.push_back(e);
    }
  }
  switch (code) {
    case 27:
      return EmitKey(27, 1);
    case 13:
    case 57414:
      return EmitAscii(13, mods);
    case 9:
      return EmitAscii(9, mods);
    case 127:
    case 8:
      return EmitAscii(8, mods);
    case 57409:
      return EmitAscii('.', 0);
    case 57410:
      return EmitAscii('/', 0);
    case 57411:
      return EmitAscii('*', 0);
    case 57412:
      return EmitAscii('-', 0);
    case 57413:
      return EmitAscii('+', 0);
    case 57415:
      return EmitAscii('=', 0);
    case 57417:
      return EmitNamed(int(NamedKey::kLeft), mods);
    case 57418:
      return EmitNamed(int(NamedKey::kRight), mods);
    case 57419:
      return EmitNamed(int(NamedKey::kUp), mods);
    case 57420:
      return EmitNamed(int(NamedKey::kDown), mods);
    case 57421:
      return EmitNamed(int(NamedKey::kPgUp), mods);
    case 57422:
      return EmitNamed(int(NamedKey::kPgDn), mods);
    case 57423:
      return EmitNamed(int(NamedKey::kHome), mods);
    case 57424:
      return EmitNamed(int(NamedKey::kEnd), mods);
    case 57425:
      return EmitNamed(int(NamedKey::kIns), mods);
    case 57426:
      return EmitNamed(int(NamedKey::kDel), mods);
    default:
      break;
  }
  // 57404 - 57399 = 5, so that key types '5'.
  if (code >= kKittyKp0 && code <= kKittyKp9) return EmitAscii(uint8_t('0' + code - kKittyKp0), 0);
  if (code < 0x20 || code == 0x7F) return;
  // Alt and Ctrl combinations go by the key's own code, not its text; Shift is left out, and codes
  // from 0x7F up give no keystroke.
  if (mods & (MOD_ALT | MOD_CTRL)) {
    if (code < 0x7F) EmitAscii(uint8_t(code), mods & (MOD_ALT | MOD_CTRL));
    return;
  }
  // The text the key types: the report's own text, else the shifted key, else the key.
  std::vector<int> text;
  if (f.size() > 2) {
    for (int cp : f[2]) {
      if (cp > 0) text.push_back(cp);
    }
  }
  if (text.empty()) {
    int cp = code;
    // For "97:65;2" the reported 65 is used; without it 97 - 32 gives the same 'A'. Other keys
    // without a shifted code stay as they are.
    if (mods & MOD_SHIFT) {
      if (shifted > 0)
        cp = shifted;
      else if (cp >= 'a' && cp <= 'z')
        cp -= 32;
    }
    text.push_back(cp);
  }
  for (int cp : text) {
    if (cp >= 0x20 && cp < 0x7F) {
      // No modifiers are passed, since the text already reflects Shift.
      EmitAscii(uint8_t(cp), 0);
    } else if (cp >= 0x80) {
      std::string utf8;
      // Reuse the UTF-8 path so the same characters pass or drop.
      char32_t c = char32_t(cp);
      // The lead byte and middle bytes depend on the length, the last byte is common to all: 0xE9
      // becomes C3 A9.
      if (c < 0x800) {
        utf8 += char(0xC0 | (c >> 6));
      } else if (c < 0x10000) {
        utf8 += char(0xE0 | (c >> 12));
        utf8 += char(0x80 | ((c >> 6) & 0x3F));
      } else {
        utf8 += char(0xF0 | (c >> 18));
        utf8 += char(0x80 | ((c >> 12) & 0x3F));
        utf8 += char(0x80 | ((c >> 6) & 0x3F));
      }
      utf8 += char(0x80 | (c & 0x3F));
      // A separate decoder is needed because Process is still walking this one's buf_; feeding it
      // here would re-enter that loop and erase bytes under its position.
      KeyDecoder sub;
      sub.Feed(utf8.data(), utf8.size(), 0);
      for (const InputEvent& e : sub.Take()) out_.push_back(e);
    }
  }
}

}  // namespace host
