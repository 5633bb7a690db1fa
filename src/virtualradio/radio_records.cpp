// The radio's records on the link: answers to read requests and accepted writes.
#include <algorithm>
#include <cstring>

#include "radio/freq_plan.h"
#include "virtualradio/radio.h"

namespace virtualradio {

namespace {
// The mask is stored low byte first, with bit 0 for bank 1 and bit 9 for bank 10.
uint16_t MaskOf(const uint8_t* header) { return uint16_t((header[24] | (header[25] << 8)) & 0x3FF); }

// Bank records answer to bank 11 of the address (0xB1..0xBA), channels to 1..10.
int RecordOfChannelAddress(uint8_t address) {
  int bank = address >> 4, channel = address & 0x0F;
  if (channel < 1 || channel > 10) return -1;
  // Address 0x3A gives (3 - 1) * 10 + 10 - 1 = 29; 0xBA below gives 109.
  if (bank >= 1 && bank <= 10) return (bank - 1) * 10 + channel - 1;
  if (bank == 11) return 100 + channel - 1;
  return -1;
}
}  // namespace

int RecordOfReadAddress(uint8_t address) {
  return address == 0x01 ? kHeaderRecord : RecordOfChannelAddress(address);
}

int RecordOfWriteAddress(uint8_t address) {
  return address == 0x00 ? kHeaderRecord : RecordOfChannelAddress(address);
}

void Radio::Answer(uint8_t address) {
  int index = RecordOfReadAddress(address);
  // An address that names no record gets no answer bytes, only the echoes Receive sends.
  if (index < 0) return;
  ++reads;
  const uint8_t* rec = image + index * kRecordSize;
  uint8_t wire[18];
  if (index == kHeaderRecord) {
    uint16_t mask = MaskOf(rec);
    wire[0] = faults.badPriority ? 0x20 : rec[0];
    wire[1] = rec[1];
    // The mask's two low nibbles travel swapped, and banks 9 and 10 go in bits 4 and 5 of the next
    // byte: mask 0x201 gives 0x10 here and 0x20 there.
    wire[2] = uint8_t(((mask & 0x0F) << 4) | ((mask >> 4) & 0x0F));
    wire[3] = uint8_t((rec[3] & 0xCF) | ((mask >> 4) & 0x30));
    char stamp[16];
    std::memcpy(stamp, rec + 8, 16);
    if (!faults.stamp.empty()) {
      // A short stamp is padded with spaces, a long one cut to 16 characters.
      std::memset(stamp, ' ', 16);
      std::memcpy(stamp, faults.stamp.data(), std::min<size_t>(16, faults.stamp.size()));
    }
    zq::PackLabel(stamp, wire + 4);
  } else {
    int32_t freq;
    std::memcpy(&freq, rec + 4, 4);
    wire[0] = rec[0];
    zq::EncodeFreq(freq, wire + 1);
    zq::PackLabel(reinterpret_cast<const char*>(rec + 8), wire + 4);
  }
  int count = faults.shortAnswer ? 17 : 18;
  // Each byte starts when the line falls free, so the answer follows the echo of the request
  // without gaps.
  for (int i = 0; i < count; ++i) Send(wire[i], outboundFree_);
}

void Radio::Accept(uint8_t address, const uint8_t data[18]) {
  int index = RecordOfWriteAddress(address);
  if (index < 0) return;
  uint8_t* rec = image + index * kRecordSize;
  if (index == kHeaderRecord) {
    rec[0] = data[0];
    rec[1] = data[1];
    rec[2] = data[2];
    rec[3] = data[3];
    // Undoes the packing in Answer: 0x10 and 0x20 give 0x001 | 0x200 = 0x201.
    uint16_t mask = uint16_t(((data[2] & 0x0F) << 4) | (data[2] >> 4) | ((data[3] & 0x30) << 4));
    rec[24] = uint8_t(mask);
    rec[25] = uint8_t(mask >> 8);
  } else {
    rec[0] = data[0];
    std::memcpy(rec + 1, data + 1, 3);
    int32_t freq;
    // The code is kept as received and its decoded value beside it; Answer encodes from the
    // decoded value.
    zq::DecodeFreq(data + 1, &freq);
    std::memcpy(rec + 4, &freq, 4);
    // These two bytes carry the bank mask in the header alone; a write clears them in other
    // records.
    rec[24] = rec[25] = 0;
  }
  zq::UnpackLabel(data + 4, reinterpret_cast<char*>(rec + 8));
  ++writes;
  writeAddresses.push_back(address);
  // Called last, so the callback finds the record and the counts already updated.
  if (onImageWritten) onImageWritten();
}

}  // namespace virtualradio
