/*
 * Gives a test its own virtual PC and reads back what the program drew. Construction makes two
 * temporary directories and powers the machine on over them, and the destructor deletes both with
 * whatever the program left there. Run turns the exception that ends a script into an ordinary
 * return value. The screen helpers take no machine argument: they read the current state of the pc
 * layer, and convert the 1-based rows and columns of the tests to its 0-based cells.
 */
#include "support/machine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "mainscreen/main_loop.h"
#include "mainscreen/reset.h"
#include "pc/cp437.h"
#include "pc/machine.h"
#include "pc/video_bios.h"

namespace test {

namespace {
std::string MakeTempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string tmpl = std::string(base && *base ? base : "/tmp") + "/zqtest.XXXXXX";
  // mkdtemp replaces the X's in place, so it needs a writable buffer with a terminating zero.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back(0);
  if (!mkdtemp(buf.data())) std::abort();
  return buf.data();
}
}  // namespace

TestMachine::TestMachine(bool monochrome) : monochrome_(monochrome) {
  dir = MakeTempDir();
  tempDir = MakeTempDir();
  Reboot();
}

TestMachine::~TestMachine() {
  std::error_code ec;
  // A test may have made the directory read-only, which would stop remove_all from emptying it.
  // Errors go to ec because a destructor must not throw.
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(dir, ec);
  std::filesystem::remove_all(tempDir, ec);
}

void TestMachine::Reboot() {
  pc::MachineConfig config;
  config.dataDir = dir;
  config.tempDir = tempDir;
  config.monochrome = monochrome_;
  pc::PowerOn(host, config);
  zq::ResetSystem();
}

int TestMachine::Run(std::vector<std::string> args) {
  if (args.empty()) args.push_back("C:\\ZQ5270.EXE");
  try {
    return pc::RunProgram(zq::ProgramMain, args, zq::OnTerminate);
  } catch (const ScriptDone&) {
    return kWaiting;
  }
}

void TestMachine::WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream f(dir + "/" + name, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string TestMachine::ReadFile(const std::string& name) const {
  std::ifstream f(dir + "/" + name, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

bool TestMachine::FileExists(const std::string& name) const {
  struct stat st;
  return ::stat((dir + "/" + name).c_str(), &st) == 0;
}

std::string RowText(int row, int firstColumn, int lastColumn) {
  std::string s;
  // A glyph can take several bytes in UTF-8, so an offset in the result is not a column number.
  for (int c = firstColumn; c <= lastColumn; ++c) pc::AppendCp437Utf8(s, pc::CellChar(row - 1, c - 1));
  return s;
}

std::string ScreenText() {
  std::string s;
  for (int r = 1; r <= 25; ++r) s += RowText(r) + "\n";
  return s;
}

std::string RowAttrs(int row, int firstColumn, int lastColumn) {
  std::string s;
  char buf[4];
  for (int c = firstColumn; c <= lastColumn; ++c) {
    // Two digits for each cell keep the spacing fixed: attributes 0x07 and 0x70 give "07 70".
    std::snprintf(buf, sizeof buf, "%02X", pc::CellAttr(row - 1, c - 1));
    if (!s.empty()) s += ' ';
    s += buf;
  }
  return s;
}

uint8_t AttrAt(int row, int column) { return pc::CellAttr(row - 1, column - 1); }
uint8_t CharAt(int row, int column) { return pc::CellChar(row - 1, column - 1); }

void CursorAt(int& row, int& column) {
  uint8_t r, c;
  pc::VideoGetCursorPos(r, c);
  row = r + 1;
  column = c + 1;
}

}  // namespace test
