// The kitty keyboard protocol's requests, as this host uses them.
#pragma once

namespace host {

// Disambiguated keys, press / repeat / release events, alternate keys, every key as a
// report (so a modifier key alone is seen) and the text typed; with focus reports, so a
// release missed while another window had the keyboard is noticed.
inline constexpr const char* kKittyPush = "\x1b[>31u\x1b[?1004h";
inline constexpr const char* kKittyPop = "\x1b[?1004l\x1b[<u";
// Asks whether the protocol is there; the device attributes answer that every terminal
// gives ends the question either way.
inline constexpr const char* kKittyQuery = "\x1b[?u\x1b[c";
// Asks the cursor style (DECRQSS for DECSCUSR), to be put back at the end: xterm's own
// style is not what DECSCUSR 0 gives (a blinking block).
inline constexpr const char* kCursorStyleQuery = "\x1bP$q q\x1b\\";

}  // namespace host
