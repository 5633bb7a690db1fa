// Any configuration file: its port, speed and options reach the settings panel, the
// file selector, the link and the printer; its file name reaches every file operation.
// Lengths other than 10 must stop the program without touching the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16) return -1;
  const std::string cfg(reinterpret_cast<const char*>(data), size);
  test::TestMachine& m = fuzz::Machine();
  m.WriteFile("ZQ5270.CFG", cfg);
  m.host.Ext(59);                // settings panel: move around, toggle, leave
  m.host.Ext(80);
  m.host.Keys(" ");
  m.host.Ext(72);
  m.host.Keys(" \x1b");
  m.host.Ext(61);                // a receive over whatever port and speed it names
  m.host.Ext(65);                // file selector with the name as typed text
  m.host.Ext(79);
  m.host.Keys("\r");
  m.host.Keys("146.52\r\r");     // something to save under that name
  m.host.Ext(65);
  m.host.Ext(66);
  m.host.Keys("\x1b");
  fuzz::Leave(m);
  const int status = m.Run();
  fuzz::CheckRun(m, status);
  if (size != 10 && size != 0 && m.ReadFile("ZQ5270.CFG") != cfg) __builtin_trap();
  return 0;
}
