// The one-byte address of a record on the link.
#include "memory/memory_image.h"
#include "radio/transfers.h"

namespace zq {

uint8_t ChannelAddress(int record) {
  if (record == HEADER_RECORD) return 0x00;  // written as 0x00, read as 0x01
  int bank = record / 10, channel = record % 10;
  return uint8_t(((bank + 1) << 4) | (channel + 1));  // bank records come out as 0xB1..0xBA
}

}  // namespace zq
