// The echo rule: every byte sent comes back from the radio and is compared.
#include "radio/link.h"
#include "radio/link_internal.h"
#include "radio/serial_port.h"

namespace zq {

namespace {
int EchoMatches(uint8_t sent) {
  uint8_t echo;
  return ReceiveByte(&echo) && echo == sent;
}
}  // namespace

int SendChecked(const uint8_t* bytes, int count) {
  if (count < 1) return 0;
  if (EchoPending && !EchoMatches(PendingByte)) return 0;
  EchoPending = 1;
  for (int i = 0; i + 1 < count; ++i) {
    SendByte(CurrentPort, bytes[i]);
    if (!EchoMatches(bytes[i])) return 0;
  }
  SendByte(CurrentPort, bytes[count - 1]);
  PendingByte = bytes[count - 1];
  return 1;
}

int CollectEcho() {
  if (!EchoPending) return 1;
  EchoPending = 0;
  return EchoMatches(PendingByte);
}

}  // namespace zq
