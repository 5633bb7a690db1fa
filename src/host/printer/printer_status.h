// Status bytes the printer bindings answer with, and a write that survives signals.
#pragma once
#include <cstddef>
#include <cstdint>

#include "pc/host.h"

namespace host {

constexpr uint8_t kPrinterReady = pc::PRN_SELECTED | pc::PRN_NOT_BUSY;
// No printer, or one that cannot be opened: not selected, timed out with an error.
constexpr uint8_t kPrinterNotReady = pc::PRN_IO_ERROR | pc::PRN_TIMEOUT;
constexpr uint8_t kPrinterIoError = pc::PRN_IO_ERROR;

// Writes all n bytes (retrying interrupted and partial writes); false on an error.
// A write to a pipe whose reader has gone fails with EPIPE and raises no SIGPIPE.
bool WriteAllBytes(int fd, const uint8_t* data, size_t n);

}  // namespace host
