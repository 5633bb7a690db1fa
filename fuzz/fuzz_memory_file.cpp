// Any 2886-byte memory file: loaded at start-up, shown bank by bank, listed by the file
// selector, printed, edited and saved.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string image(reinterpret_cast<const char*>(data), size < 2886 ? size : 2886);
  image.resize(2886, '\0');
  test::TestMachine& m = fuzz::Machine();
  m.WriteFile("DEFAULT.DAT", image);
  for (int b = 0; b < 9; ++b) m.host.Ext(81);  // every bank page
  m.host.Ext(73);
  m.host.Ext(25);                              // Alt-P, Alt-A, Alt-S, Alt-L
  m.host.Ext(30);
  m.host.Ext(31);
  m.host.Ext(38);
  m.host.Keys("\t");                           // the label field, then the bank label
  m.host.Ext(48);
  m.host.Keys("X\r");
  m.host.Keys("1");                            // a typed frequency, committed
  m.host.Keys("\r");
  m.host.Ext(65);                              // file selector: list and print it
  m.host.Ext(80);
  m.host.Ext(66);
  m.host.Keys("\x1b");
  m.host.Ext(59);                              // settings panel
  m.host.Keys("\x1b");
  fuzz::Leave(m);
  fuzz::CheckRun(m, m.Run());
  return 0;
}
