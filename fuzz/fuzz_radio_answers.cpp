// The radio's side of receive (F3), update (F5) and send (F9) comes from the input: the
// peer echoes what the program writes (now and then wrongly, as the input's first byte
// says) and answers every read request with the next 18 input bytes, then falls silent.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_machine.h"

namespace {

struct Peer {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t pos = 0;
  unsigned badEchoEvery = 0;  // 0: echoes are always right
  unsigned written = 0;
  std::vector<uint8_t> request;
  test::FakeSerial* port = nullptr;

  void OnWrite(uint8_t byte) {
    ++written;
    const bool bad = badEchoEvery && written % badEchoEvery == 0;
    port->Deliver(bad ? uint8_t(byte ^ 0x5A) : byte);
    request.push_back(byte);
    if (request.size() > 3) request.erase(request.begin());
    if (request.size() == 3 && request[0] == 0xDD && request[2] == 0xEE) {
      for (int i = 0; i < 18 && pos < size; ++i) port->Deliver(data[pos++]);
      request.clear();
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 4096) return -1;
  test::TestMachine& m = fuzz::Machine();
  Peer peer;
  peer.data = data + 1;
  peer.size = size - 1;
  peer.badEchoEvery = data[0] < 0xC0 ? 0 : data[0] - 0xB0;
  peer.port = &m.host.serial[0];
  m.host.serial[0].onWrite = [&peer](uint8_t b) { peer.OnWrite(b); };
  m.host.Ext(61);         // receive
  m.host.Ext(81);         // look at what came
  m.host.Keys("146.52\r\r");
  m.host.Ext(63);         // update
  m.host.Ext(67);         // send
  m.host.Ext(65);         // list and print what was received
  m.host.Ext(66);
  m.host.Keys("\x1b");
  fuzz::Leave(m);
  fuzz::CheckRun(m, m.Run());
  return 0;
}
