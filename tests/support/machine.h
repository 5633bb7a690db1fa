// A whole virtual PC with the scripted host, a scratch data directory, and helpers to
// run the program and read the screen back.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/fake_host.h"

namespace test {

class TestMachine {
 public:
  explicit TestMachine(bool monochrome = false);
  ~TestMachine();

  FakeHost host;
  std::string dir;      // drive C:
  std::string tempDir;  // drive T:

  // Runs the program (argv[0] "C:\ZQ5270.EXE" unless given) until it ends or waits for
  // a key after the script has run out. Returns its exit status, or kWaiting.
  static constexpr int kWaiting = -1000;
  int Run(std::vector<std::string> args = {});
  // Powers the machine on again (same directory), for a second run.
  void Reboot();

  // Files of drive C:.
  void WriteFile(const std::string& name, const std::string& bytes);
  std::string ReadFile(const std::string& name) const;
  bool FileExists(const std::string& name) const;

 private:
  bool monochrome_;
};

// The screen as 25 lines of 80 glyphs (UTF-8), each ending in '\n'.
std::string ScreenText();
// One row (1-based) as text, or a span of it (1-based columns, inclusive).
std::string RowText(int row, int firstColumn = 1, int lastColumn = 80);
// Attributes of a row as hexadecimal pairs separated by blanks.
std::string RowAttrs(int row, int firstColumn = 1, int lastColumn = 80);
uint8_t AttrAt(int row, int column);
uint8_t CharAt(int row, int column);
// The BIOS cursor, 1-based.
void CursorAt(int& row, int& column);

}  // namespace test
