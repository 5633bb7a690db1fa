#include "host/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::InputEvent;
using host::KeyDecoder;

// Keys as "ascii/scan" separated by blanks; other events by name.
std::string Show(const std::vector<InputEvent>& events) {
  std::string s;
  for (const InputEvent& e : events) {
    if (!s.empty()) s += ' ';
    switch (e.kind) {
      case InputEvent::kKey:
        // An ascii of 0 marks a key without a character, as 0/59 for F1; a scan of 0 marks a
        // character without a key, as 130/0 for the e with an acute accent.
        s += std::to_string(e.ascii) + "/" + std::to_string(e.scan);
        break;
      case InputEvent::kAlt:
        s += e.down ? "alt-down" : "alt-up";
        break;
      case InputEvent::kKittyReply:
        s += "kitty";
        break;
      case InputEvent::kFocusOut:
        s += "focus-out";
        break;
      case InputEvent::kInterrupt:
        s += "interrupt";
        break;
      case InputEvent::kSuspend:
        s += "suspend";
        break;
      case InputEvent::kCursorStyle:
        s += "style-" + std::to_string(e.ascii);
        break;
    }
  }
  return s;
}

// Feeds the bytes at once, then lets the escape timeout pass.
std::string Decode(const std::string& bytes, bool kitty = false) {
  KeyDecoder d;
  d.SetKittyMode(kitty);
  d.Feed(bytes.data(), bytes.size(), 1000);
  // Exactly at the timeout counts as passed, so an ESC at the end of the bytes is settled as a key
  // here.
  d.Expire(1000 + KeyDecoder::kEscTimeoutMs);
  return Show(d.Take());
}

struct Case {
  const char* what;
  std::string bytes;
  std::string keys;
};

TEST(KeyDecoder, TerminalSequencesGiveDosKeys) {
  const Case cases[] = {
      // xterm and its kin
      {"xterm F1-F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", "0/59 0/60 0/61 0/62"},
      {"xterm F5-F10", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
       "0/63 0/64 0/65 0/66 0/67 0/68"},
      {"arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", "0/72 0/80 0/77 0/75"},
      {"application arrows", "\x1bOA\x1bOB\x1bOC\x1bOD", "0/72 0/80 0/77 0/75"},
      {"xterm Home End", "\x1b[H\x1b[F\x1bOH\x1bOF", "0/71 0/79 0/71 0/79"},
      {"editing keys", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", "0/82 0/83 0/73 0/81"},
      {"Shift-Tab", "\x1b[Z", "0/15"},
      {"modified F3 and Up", "\x1b[1;2R\x1b[1;5A\x1b[1;3B", "0/86 0/141 0/160"},
      // VT220, screen and tmux
      {"VT220 Home End", "\x1b[1~\x1b[4~", "0/71 0/79"},
      {"VT220 F1-F5 tilde form", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~",
       "0/59 0/60 0/61 0/62 0/63"},
      // rxvt
      {"rxvt Home End", "\x1b[7~\x1b[8~", "0/71 0/79"},
      {"rxvt shifted and ctrl keys", "\x1b[a\x1bOd\x1b[2$\x1b[11^", "0/72 0/115 0/82 0/94"},
      {"rxvt Alt-Up", "\x1b\x1b[A", "0/152"},
      // Linux console
      {"console F1-F5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", "0/59 0/60 0/61 0/62 0/63"},
      // plain keys
      {"Tab Enter Esc", "\t\r\x1b", "9/15 13/28 27/1"},
      {"Backspace both ways", std::string("\x7f\x08", 2), "8/14 8/14"},
      {"printable with scan codes", "a1 Z", "97/30 49/2 32/57 90/44"},
      {"Ctrl-A", "\x01", "1/30"},
      {"Ctrl-Z stops the job",
       "a\x1a"
       "b",
       "97/30 suspend 98/48"},
      {"Ctrl-Z inside a paste is no key",
       "\x1b[200~a\x1a"
       "b\x1b[201~",
       "97/30 98/48"},
      {"keypad in application mode", "\x1bOM\x1bOq", "13/28 49/2"},
      // Alt by escape prefix and by the meta bit
      {"Alt letters",
       "\x1b"
       "a\x1b"
       "b\x1b"
       "d\x1b"
       "l\x1b"
       "p\x1b"
       "s",
       "0/30 0/48 0/32 0/38 0/25 0/31"},
      {"Alt upper case", "\x1bP\x1bS", "0/25 0/31"},
      {"Alt digit",
       "\x1b"
       "1\x1b"
       "0",
       "0/120 0/129"},
      {"meta bit", "\xe1\xf3", "0/30 0/31"},
      {"meta byte at the end", "\xec", "0/38"},
      // lone ESC and ESC ESC
      {"lone Esc", "\x1b", "27/1"},
      {"two Esc", "\x1b\x1b", "27/1 27/1"},
      {"Esc then key sequence", "\x1b\x1b[B", "0/160"},
      {"ESC [ alone is Alt-[", "\x1b[", "0/26"},
      // UTF-8 typed characters
      {"CP437 letters", "\xc3\xa9\xc3\x84\xc2\xa3", "130/0 142/0 156/0"},
      {"no CP437 code", "\xe2\x82\xac", ""},
      {"glyph of Esc is not Esc", "\xe2\x86\x90", ""},
      // garbage is dropped whole
      {"unknown CSI", "\x1b[99~\x1b[5;5;5;5z", ""},
      {"mouse and device reports", "\x1b[<0;10;5M\x1b[?62;22c\x1b[12;40R", ""},
      {"unknown sequence then a key",
       "\x1b[123;4q"
       "x",
       "120/45"},
      {"truncated CSI", "\x1b[1;5", ""},
      {"oversized CSI",
       "\x1b[" + std::string(200, '1') +
           "~"
           "y",
       "121/21"},
      {"lone continuation byte", "\x80", ""},
      {"NUL", std::string("\0", 1), ""},
      {"paste", "\x1b[200~Ab\r\n1\x1b[A\x1b[201~x", "65/30 98/48 13/28 49/2 120/45"},
      {"paste with UTF-8", "\x1b[200~\xc3\xa9\x1b[201~", "130/0"},
      // The cursor style answer is no key; ESC P otherwise is Alt-P (Alt-Shift-p).
      {"cursor style answer", "\x1bP1$r2 q\x1b\\x", "style-2 120/45"},
      {"cursor style refused", "\x1bP0$r\x1b\\x", "120/45"},
      {"unknown cursor style", "\x1bP1$r9 q\x1b\\x", "120/45"},
      {"Alt-P", "\x1bP", "0/25"},
      {"Alt-P then typing", "\x1bP1$x", "0/25 49/2 36/5 120/45"},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.keys) << c.what;
}

TEST(KeyDecoder, CursorStyleAnswerSplitAcrossReadsIsWaitedFor) {
  KeyDecoder d;
  // ESC P by itself is Alt-P, 0/25. The 1$r after it marks an answer under way, so nothing comes
  // out until its end has arrived.
  d.Feed("\x1bP1$r", 5, 0);
  EXPECT_EQ(Show(d.Take()), "");
  d.Feed("0 q\x1b\\", 5, 10);
  EXPECT_EQ(Show(d.Take()), "style-0");
}

TEST(KeyDecoder, LoneEscapeWaitsForTheTimeout) {
  KeyDecoder d;
  d.Feed("\x1b", 1, 0);
  EXPECT_EQ(Show(d.Take()), "");
  // Fed at time 0, so the deadline is the timeout itself; the -1 further down means nothing is
  // pending.
  EXPECT_EQ(d.Deadline(), KeyDecoder::kEscTimeoutMs);
  d.Expire(KeyDecoder::kEscTimeoutMs - 1);
  EXPECT_EQ(Show(d.Take()), "");
  // The rest of a sequence split across reads within the timeout.
  d.Feed("[", 1, 10);
  d.Feed("B", 1, 20);
  EXPECT_EQ(Show(d.Take()), "0/80");
  EXPECT_EQ(d.Deadline(), -1);
  d.Feed("\x1b", 1, 100);
  d.Expire(100 + KeyDecoder::kEscTimeoutMs);
  EXPECT_EQ(Show(d.Take()), "27/1");
  // A key after the timeout is a key of its own.
  d.Feed("\x1b", 1, 200);
  d.Expire(300);
  // Had the ESC still been pending, x would have made it Alt-x.
  d.Feed("x", 1, 301);
  EXPECT_EQ(Show(d.Take()), "27/1 120/45");
}

TEST(KeyDecoder, PasteEndsWhenItsMarkerIsLost) {
  KeyDecoder d;
  d.Feed("\x1b[200~ab", 8, 0);
  EXPECT_TRUE(d.InPaste());
  // No end marker has come, and without this limit later keys would be taken for pasted text.
  d.Expire(KeyDecoder::kPasteTimeoutMs);
  EXPECT_FALSE(d.InPaste());
  // An arrow again: inside a paste the same sequence gives nothing, as the paste row above shows.
  d.Feed("\x1b[A", 3, 2000);
  EXPECT_EQ(Show(d.Take()), "97/30 98/48 0/72");
}

TEST(KeyDecoder, ConsoleShiftStateTellsShiftTab) {
  KeyDecoder d;
  // A Tab byte looks the same with and without Shift, so the state comes from outside. It counts
  // at the time of Feed: both keys are taken after Shift is up again, and the first is still
  // Shift-Tab.
  d.SetShiftHeld(true);
  d.Feed("\t", 1, 0);
  d.SetShiftHeld(false);
  d.Feed("\t", 1, 0);
  EXPECT_EQ(Show(d.Take()), "0/15 9/15");
}

TEST(KeyDecoder, KittyReportsGiveKeysAndTheAltKey) {
  // In a field such as 1:3 the number after the colon is the event: 1 press, 2 repeat, 3 release.
  // The arrow row sends one of each and gets two keys, since a release gives none; Alt alone is
  // told both ways.
  const Case cases[] = {
      {"query answer", "\x1b[?31u", "kitty"},
      {"Alt alone pressed and released", "\x1b[57443;3u\x1b[57443;1:3u", "alt-down alt-up"},
      {"Alt-A with release", "\x1b[57443;3u\x1b[97;3u\x1b[97;3:3u\x1b[57443;1:3u",
       "alt-down 0/30 alt-up"},
      {"text with its release", "\x1b[97;;97u\x1b[97;1:3u", "97/30"},
      {"shifted letter by its text", "\x1b[97:65;2;65u", "65/30"},
      {"shifted letter by its alternate key", "\x1b[49:33;2u", "33/2"},
      {"Esc Enter Tab Backspace", "\x1b[27u\x1b[13u\x1b[9u\x1b[127u", "27/1 13/28 9/15 8/14"},
      {"Shift-Tab", "\x1b[9;2u", "0/15"},
      {"arrows with events", "\x1b[1;1:1A\x1b[1;1:2A\x1b[1;1:3A", "0/72 0/72"},
      {"F5 and F3", "\x1b[15~\x1b[13~", "0/63 0/61"},
      {"keypad digit", "\x1b[57400u", "49/2"},
      {"shift key alone", "\x1b[57441;2u\x1b[57441;1:3u", ""},
      {"Ctrl-C and Ctrl-Z", "\x1b[99;5u\x1b[122;5u", "interrupt suspend"},
      {"focus lost", "\x1b[O", "focus-out"},
      {"text beyond ASCII", "\x1b[233;;233u", "130/0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes, true), c.keys) << c.what;
}

TEST(KeyDecoder, ByteStormNeverGivesStrayEvents) {
  // Any bytes at all decode without fault; with a fixed seed the run is repeatable.
  uint32_t seed = 12345;
  // Kept through the 20000 rounds, so that what one leaves behind, such as an open paste, meets
  // the next.
  KeyDecoder d;
  for (int i = 0; i < 20000; ++i) {
    char buf[16];
    for (char& c : buf) {
      seed = seed * 1103515245 + 12345;
      // Taken from the upper half of the state, as the low bits of such a generator repeat
      // quickly.
      c = char(seed >> 16);
    }
    d.Feed(buf, sizeof buf, i);
    d.Expire(i + 100);
    for (const InputEvent& e : d.Take()) {
      if (e.kind == InputEvent::kKey) {
        EXPECT_TRUE(e.ascii != 0 || e.scan != 0);
      }
    }
  }
}

}  // namespace
