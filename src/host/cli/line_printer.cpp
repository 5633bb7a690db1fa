#include "host/cli/line_printer.h"

#include <cerrno>

#include "host/printer/printer_status.h"

namespace host {

namespace {
// Held back this long at most, so a listing reaches a pipe line by line in big writes.
constexpr size_t kFlushAt = 4096;
}  // namespace

uint8_t LinePrinter::Init() {
  afterCr_ = false;
  return error_ ? kPrinterIoError : kPrinterReady;
}

uint8_t LinePrinter::Write(uint8_t ch) {
  if (error_) return kPrinterIoError;
  if (ch == '\n' && afterCr_) {
    afterCr_ = false;  // the LF of a CR LF pair: its line already ended
    return kPrinterReady;
  }
  afterCr_ = ch == '\r';
  if (ch == '\r') ch = '\n';
  // A label from a foreign file may hold control or 8-bit bytes; on a terminal they
  // would act, so they print as '?'.
  if ((ch < 0x20 && ch != '\n' && ch != '\f') || ch >= 0x7F) ch = '?';
  pending_ += char(ch);
  if ((ch == '\r' || ch == '\n' || ch == '\f') && pending_.size() >= kFlushAt && !Flush()) {
    return kPrinterIoError;
  }
  return kPrinterReady;
}

uint8_t LinePrinter::Finish() { return Flush() ? kPrinterReady : kPrinterIoError; }

void LinePrinter::EndJob() { Flush(); }

bool LinePrinter::Flush() {
  if (pending_.empty() || error_) return error_ == 0;
  errno = 0;
  bool ok = WriteAllBytes(fd_, reinterpret_cast<const uint8_t*>(pending_.data()), pending_.size());
  pending_.clear();
  if (!ok) error_ = errno ? errno : EIO;
  return ok;
}

}  // namespace host
