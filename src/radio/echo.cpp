// The echo rule: every byte sent comes back from the radio and is compared.
#include <cstring>

#include "radio/link.h"
#include "radio/link_internal.h"
#include "radio/serial_port.h"

namespace zq {

namespace {
int EchoMatches(uint8_t sent) {
  uint8_t echo;
  if (!ReceiveByte(&echo)) return 0;
  if (echo != sent) LinkClean = 0;  // not the radio's echo: anything may follow
  return echo == sent;
}

// The packet on its way, while a signal may still break it off between two bytes.
uint8_t packet[32];
int packetLength = 0;
int packetSent = 0;
}  // namespace

int SendChecked(const uint8_t* bytes, int count) {
  if (count < 1) return 0;
  if (EchoPending && !EchoMatches(PendingByte)) return 0;
  EchoPending = 1;
  packetLength = count <= int(sizeof packet) ? count : 0;
  if (packetLength) std::memcpy(packet, bytes, size_t(count));
  for (packetSent = 0; packetSent + 1 < count;) {
    SendByte(CurrentPort, bytes[packetSent]);
    ++packetSent;
    if (!EchoMatches(bytes[packetSent - 1])) {
      packetLength = 0;
      return 0;
    }
  }
  SendByte(CurrentPort, bytes[count - 1]);
  packetLength = 0;
  PendingByte = bytes[count - 1];
  return 1;
}

void FinishBrokenPacket(bool send) {
  for (; send && packetSent < packetLength; ++packetSent) SendByte(CurrentPort, packet[packetSent]);
  packetLength = 0;
}

int CollectEcho() {
  if (!EchoPending) return 1;
  EchoPending = 0;
  return EchoMatches(PendingByte);
}

}  // namespace zq
