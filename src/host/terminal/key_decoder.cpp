#include "host/terminal/key_decoder.h"

#include "host/terminal/cp437_input.h"
#include "host/terminal/scan_codes.h"

namespace host {

namespace {
constexpr uint8_t ESC = 0x1b;
constexpr uint8_t kCtrlZ = 0x1a;
// A sequence longer than this is garbage and is dropped whole.
constexpr size_t kMaxSequence = 64;
const std::string kPasteEnd = "\x1b[201~";

bool IsParam(uint8_t b) { return b >= 0x30 && b <= 0x3F; }
bool IsIntermediate(uint8_t b) { return b >= 0x20 && b <= 0x2F; }
bool IsFinal(uint8_t b) { return b >= 0x40 && b <= 0x7E; }
bool IsContinuation(uint8_t b) { return (b & 0xC0) == 0x80; }
}  // namespace

void KeyDecoder::Feed(const char* data, size_t n, int64_t nowMs) {
  if (n == 0) return;
  buf_.append(data, n);
  lastFeed_ = nowMs;
  Process(false);
}

int64_t KeyDecoder::Deadline() const {
  if (!buf_.empty()) return lastFeed_ + kEscTimeoutMs;
  if (inPaste_) return lastFeed_ + kPasteTimeoutMs;
  return -1;
}

void KeyDecoder::Expire(int64_t nowMs) {
  int64_t deadline = Deadline();
  if (deadline < 0 || nowMs < deadline) return;
  if (buf_.empty()) {
    inPaste_ = false;  // the paste's end marker was lost
    return;
  }
  Process(true);
}

std::vector<InputEvent> KeyDecoder::Take() {
  std::vector<InputEvent> events;
  events.swap(out_);
  return events;
}

void KeyDecoder::Process(bool force) {
  size_t pos = 0;
  while (pos < buf_.size()) {
    size_t used = inPaste_ ? ParsePaste(pos, force) : ParseOne(pos, force);
    if (used == 0) break;
    pos += used;
  }
  buf_.erase(0, pos);
}

void KeyDecoder::EmitKey(uint8_t ascii, uint8_t scan) {
  InputEvent e;
  e.kind = InputEvent::kKey;
  e.ascii = ascii;
  e.scan = scan;
  out_.push_back(e);
}

void KeyDecoder::EmitAscii(uint8_t ch, uint8_t mods) {
  switch (ch) {
    case 0x7F:
    case 0x08:
      if (mods & MOD_ALT) return EmitKey(0, 14);
      return EmitKey(8, 14);
    case 0x09:
      if ((mods & MOD_SHIFT) || shiftHeld_) return EmitKey(0, 15);
      return EmitKey(9, 15);
    case 0x0D:
    case 0x0A:
      return EmitKey(13, 28);
    case 0x00:
      return;  // Ctrl-Space: no DOS key
    default:
      break;
  }
  if (ch == ESC) return EmitKey(27, 1);
  if (ch < 0x20) return EmitKey(ch, ScanOfAscii(ch));
  PcKey k = CharPcKey(ch, mods);
  if (k.ascii || k.scan) EmitKey(k.ascii, k.scan);
}

void KeyDecoder::EmitMeta(uint8_t byte) {
  // A terminal that sets the eighth bit for Alt: the letter with Alt held.
  uint8_t ch = byte & 0x7F;
  if (ch > 0x20 && ch < 0x7F) EmitAscii(ch, MOD_ALT);
}

void KeyDecoder::EmitNamed(int key, uint8_t mods) {
  PcKey k = NamedPcKey(NamedKey(key), mods);
  EmitKey(k.ascii, k.scan);
}

size_t KeyDecoder::ParseOne(size_t pos, bool force) {
  uint8_t b = uint8_t(buf_[pos]);
  if (b == ESC) return ParseEscape(pos, force);
  if (b >= 0x80) return ParseUtf8(pos, force, false);
  if (b == kCtrlZ) {
    // The terminal's suspend character is switched off: the host stops the job itself.
    InputEvent e;
    e.kind = InputEvent::kSuspend;
    out_.push_back(e);
    return 1;
  }
  EmitAscii(b, 0);
  return 1;
}

size_t KeyDecoder::ParseEscape(size_t pos, bool force) {
  size_t n = buf_.size() - pos;
  if (n == 1) {
    if (!force) return 0;
    EmitKey(27, 1);
    return 1;
  }
  uint8_t c = uint8_t(buf_[pos + 1]);
  if (c == '[') return ParseCsi(pos, pos + 2, force, 0);
  if (c == 'O') return ParseSs3(pos, pos + 2, force, 0);
  if (c == 'P') {
    size_t used = ParseCursorStyleReply(pos);
    if (used == kMayBeReply && !force) return 0;
    if (used != kMayBeReply && used != 0) return used;
  }
  if (c == ESC) {
    // rxvt sends Alt with a cursor key as ESC before the key's own sequence.
    if (n == 2) {
      if (!force) return 0;
      EmitKey(27, 1);
      return 1;
    }
    uint8_t d = uint8_t(buf_[pos + 2]);
    if (d == '[') return ParseCsi(pos, pos + 3, force, MOD_ALT);
    if (d == 'O') return ParseSs3(pos, pos + 3, force, MOD_ALT);
    EmitKey(27, 1);
    return 1;
  }
  if (c < 0x80) {
    EmitAscii(c, MOD_ALT);
    return 2;
  }
  // Alt with a character beyond ASCII has no PC form: the character alone.
  return 1;
}

// The answer to the cursor style request: ESC P 1 $ r, the style, SP q and the string
// terminator ESC backslash (ESC P 0 $ r and the terminator when refused). Returns the
// bytes it takes, 0 when the bytes are no such answer (then ESC P is Alt-P and what
// follows was typed), kMayBeReply while they may still become one.
size_t KeyDecoder::ParseCursorStyleReply(size_t pos) {
  const size_t size = buf_.size();
  size_t p = pos + 2;
  if (p >= size) return kMayBeReply;
  const char verdict = buf_[p++];
  if (verdict != '0' && verdict != '1') return 0;
  const bool valid = verdict == '1';
  const std::string rest = valid ? "$r" : "$r\x1b\\";
  int style = 0, digits = 0;
  for (char want : rest) {
    if (p >= size) return kMayBeReply;
    if (buf_[p++] != want) return 0;
  }
  if (!valid) return p - pos;
  while (p < size && buf_[p] >= '0' && buf_[p] <= '9' && digits < 2) {
    style = style * 10 + (buf_[p++] - '0');
    ++digits;
  }
  for (char want : std::string(" q\x1b\\")) {
    if (p >= size) return kMayBeReply;
    if (buf_[p++] != want) return 0;
  }
  if (digits == 0 || style > 6) return p - pos;  // not a style this host could restore
  InputEvent e;
  e.kind = InputEvent::kCursorStyle;
  e.ascii = uint8_t(style);
  out_.push_back(e);
  return p - pos;
}

size_t KeyDecoder::ParseCsi(size_t start, size_t p, bool force, uint8_t extraMods) {
  size_t size = buf_.size();
  if (p >= size) {
    if (!force) return 0;
    if (extraMods == 0) EmitAscii('[', MOD_ALT);  // nothing followed: Alt-[
    return p - start;
  }
  if (buf_[p] == '[') {
    // The Linux console's F1-F5: ESC [ [ A .. E.
    if (p + 1 >= size) return force ? size - start : 0;
    uint8_t f = uint8_t(buf_[p + 1]);
    if (f >= 'A' && f <= 'E') EmitNamed(int(NamedKey::kF1) + (f - 'A'), extraMods);
    return p + 2 - start;
  }
  size_t q = p;
  while (q < size && IsParam(uint8_t(buf_[q]))) ++q;
  // rxvt ends its shifted editing keys with '$'.
  if (q < size && buf_[q] == '$' && q > p && buf_[q - 1] >= '0' && buf_[q - 1] <= '9') {
    HandleCsi(buf_.substr(p, q - p), false, '$', extraMods);
    return q + 1 - start;
  }
  size_t mid = q;
  while (q < size && IsIntermediate(uint8_t(buf_[q]))) ++q;
  if (q >= size) {
    if (q - start > kMaxSequence || force) return q - start;  // dropped whole
    return 0;
  }
  uint8_t f = uint8_t(buf_[q]);
  if (!IsFinal(f)) return q - start;  // broken: drop it, read on from the odd byte
  if (q - start <= kMaxSequence) HandleCsi(buf_.substr(p, mid - p), q > mid, f, extraMods);
  return q + 1 - start;
}

size_t KeyDecoder::ParseSs3(size_t start, size_t p, bool force, uint8_t extraMods) {
  size_t size = buf_.size();
  if (p >= size) {
    if (!force) return 0;
    if (extraMods == 0) EmitAscii('O', MOD_ALT);  // nothing followed: Alt-O
    return p - start;
  }
  size_t q = p;
  int modParam = 0;
  while (q < size && buf_[q] >= '0' && buf_[q] <= '9' && q - p < 4) {
    modParam = modParam * 10 + (buf_[q] - '0');
    ++q;
  }
  if (q >= size) return force ? q - start : 0;
  uint8_t f = uint8_t(buf_[q]);
  uint8_t mods = extraMods;
  if (modParam > 1) mods |= uint8_t((modParam - 1) & 7);
  switch (f) {
    case 'A':
      EmitNamed(int(NamedKey::kUp), mods);
      break;
    case 'B':
      EmitNamed(int(NamedKey::kDown), mods);
      break;
    case 'C':
      EmitNamed(int(NamedKey::kRight), mods);
      break;
    case 'D':
      EmitNamed(int(NamedKey::kLeft), mods);
      break;
    case 'H':
      EmitNamed(int(NamedKey::kHome), mods);
      break;
    case 'F':
      EmitNamed(int(NamedKey::kEnd), mods);
      break;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      EmitNamed(int(NamedKey::kF1) + (f - 'P'), mods);
      break;
    // rxvt: Ctrl with a cursor key.
    case 'a':
      EmitNamed(int(NamedKey::kUp), mods | MOD_CTRL);
      break;
    case 'b':
      EmitNamed(int(NamedKey::kDown), mods | MOD_CTRL);
      break;
    case 'c':
      EmitNamed(int(NamedKey::kRight), mods | MOD_CTRL);
      break;
    case 'd':
      EmitNamed(int(NamedKey::kLeft), mods | MOD_CTRL);
      break;
    // The keypad in application mode.
    case 'M':
      EmitKey(13, 28);
      break;
    case 'j':
      EmitAscii('*', 0);
      break;
    case 'k':
      EmitAscii('+', 0);
      break;
    case 'l':
      EmitAscii(',', 0);
      break;
    case 'm':
      EmitAscii('-', 0);
      break;
    case 'n':
      EmitAscii('.', 0);
      break;
    case 'o':
      EmitAscii('/', 0);
      break;
    case 'X':
      EmitAscii('=', 0);
      break;
    default:
      if (f >= 'p' && f <= 'y') EmitAscii(uint8_t('0' + (f - 'p')), 0);
      break;  // anything else is dropped whole
  }
  return q + 1 - start;
}

size_t KeyDecoder::ParseUtf8(size_t pos, bool force, bool paste) {
  uint8_t b = uint8_t(buf_[pos]);
  size_t len = 0;
  char32_t cp = 0;
  if (b >= 0xC2 && b <= 0xDF) {
    len = 2;
    cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    len = 3;
    cp = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    len = 4;
    cp = b & 0x07;
  }
  auto bad = [&]() -> size_t {
    if (!paste) EmitMeta(b);
    return 1;
  };
  if (len == 0) return bad();
  for (size_t i = 1; i < len; ++i) {
    if (pos + i >= buf_.size()) return force ? bad() : 0;
    uint8_t c = uint8_t(buf_[pos + i]);
    if (!IsContinuation(c)) return bad();
    cp = (cp << 6) | (c & 0x3F);
  }
  bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return bad();
  int code = UnicodeToCp437(cp);
  // The glyphs of the editing keys' codes stay glyphs: a pasted arrow must not be Esc.
  if (code > 0 && code != 8 && code != 9 && code != 13 && code != 27) {
    EmitKey(uint8_t(code), code < 0x80 ? ScanOfAscii(uint8_t(code)) : 0);
  }
  return len;
}

size_t KeyDecoder::ParsePaste(size_t pos, bool force) {
  uint8_t b = uint8_t(buf_[pos]);
  if (b == ESC) {
    size_t avail = buf_.size() - pos;
    size_t cmp = avail < kPasteEnd.size() ? avail : kPasteEnd.size();
    if (buf_.compare(pos, cmp, kPasteEnd, 0, cmp) == 0) {
      if (cmp == kPasteEnd.size()) {
        inPaste_ = false;
        return cmp;
      }
      return force ? avail : 0;
    }
    // Escape sequences inside pasted text are not keys: skip them whole.
    size_t q = pos + 1;
    if (q < buf_.size() && buf_[q] == '[') {
      ++q;
      while (q < buf_.size() && (IsParam(uint8_t(buf_[q])) || IsIntermediate(uint8_t(buf_[q])))) {
        ++q;
      }
      if (q >= buf_.size()) return force ? q - pos : 0;
      if (IsFinal(uint8_t(buf_[q]))) ++q;
      return q - pos;
    }
    return 1;
  }
  bool afterCr = pasteAfterCr_;
  pasteAfterCr_ = b == '\r';
  if (b >= 0x80) return ParseUtf8(pos, force, true);
  if (b == '\r' || (b == '\n' && !afterCr)) {
    EmitKey(13, 28);
  } else if (b == '\t') {
    EmitKey(9, 15);
  } else if (b >= 0x20 && b < 0x7F) {
    EmitAscii(b, 0);
  }
  return 1;
}

void KeyDecoder::TrackAlt(bool down) {
  if (down == altDown_) return;
  altDown_ = down;
  InputEvent e;
  e.kind = InputEvent::kAlt;
  e.down = down;
  out_.push_back(e);
}

}  // namespace host
