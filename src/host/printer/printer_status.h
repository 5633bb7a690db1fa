// Status bytes the printer bindings answer with, and a write that never blocks.
#pragma once
#include <cstddef>
#include <cstdint>

#include "pc/host.h"

namespace host {

constexpr uint8_t kPrinterReady = pc::PRN_SELECTED | pc::PRN_NOT_BUSY;
// Selected but busy: the character was not taken; the BIOS tries it again.
constexpr uint8_t kPrinterBusy = pc::PRN_SELECTED;
// No printer, or one that cannot be opened: not selected, timed out with an error.
constexpr uint8_t kPrinterNotReady = pc::PRN_IO_ERROR | pc::PRN_TIMEOUT;
constexpr uint8_t kPrinterIoError = pc::PRN_IO_ERROR;

enum class Written { kYes, kFull, kFailed };

// Writes one byte to a descriptor in non-blocking mode: kFull when it cannot take it
// now. A write to a pipe whose reader has gone fails with EPIPE and raises no SIGPIPE.
Written WriteByte(int fd, uint8_t byte);

// Writes all n bytes to a blocking descriptor (a stream such as standard output); false,
// with errno set, when it fails part-way. No SIGPIPE either.
bool WriteAllBytes(int fd, const uint8_t* data, size_t n);

}  // namespace host
