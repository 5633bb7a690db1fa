// What every fuzz target shares: one scripted virtual PC per input, with a bound on how
// long the program may idle without asking for a key (a hang shows as a crash).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "pc/keyboard.h"
#include "pc/memory.h"
#include "support/machine.h"

namespace fuzz {

// Scan codes the main screen and its panels know, and a few they must refuse.
inline constexpr uint8_t kScans[] = {
    59, 60, 61, 62, 63, 64, 65, 66, 67, 68,  // F1..F10
    25, 30, 31, 32, 38, 48, 45,              // Alt-P A S D L B X
    15, 71, 72, 73, 75, 77, 79, 80, 81, 82, 83,
    115, 116, 132, 118};                     // Ctrl-Left/Right/PgUp/PgDn

// One machine for the whole fuzzing run, powered on afresh with an empty data
// directory for every input (making scratch directories would cost more than a run).
inline test::TestMachine& Machine() {
  static test::TestMachine machine;  // its scratch directories go at exit
  test::TestMachine* m = &machine;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(m->dir, ec)) {
    std::filesystem::remove_all(e.path(), ec);
  }
  // A fresh host: script, captures and serial peers from the last input are gone.
  m->host.~FakeHost();
  new (&m->host) test::FakeHost();
  // Far more than any transfer needs between two keys (virtual time runs 1 ms per
  // serial wait), far less than a fuzzer's time-out.
  m->host.maxIdlesWithoutKey = 2'000'000;
  m->Reboot();
  return *m;
}

// Ends a run: Esc a few times leaves panels, restores fields and ends the program.
// ZQ_FUZZ_SHOW=1 prints the screen just before (to see what a seed reaches).
inline void Leave(test::TestMachine& m) {
  if (std::getenv("ZQ_FUZZ_SHOW")) {
    m.host.Then([] { std::printf("%s", test::ScreenText().c_str()); });
  }
  for (int i = 0; i < 6; ++i) m.host.Keys("\x1b");
}

// The program must never leave control characters on the standard output other than the
// bell, and only ends with the statuses it has.
inline void CheckRun(const test::TestMachine& m, int status) {
  if (std::getenv("ZQ_FUZZ_SHOW")) {
    std::printf("status %d, %zu bytes printed\n", status, m.host.printed.size());
  }
  if (status != test::TestMachine::kWaiting && (status < 0 || status > 255)) __builtin_trap();
  for (char c : m.host.out) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 && u != '\a' && u != '\n' && u != '\r') __builtin_trap();
  }
}

}  // namespace fuzz
