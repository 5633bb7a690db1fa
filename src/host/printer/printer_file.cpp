#include "host/printer/printer_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "host/printer/printer_status.h"

namespace host {

bool FilePrinter::Open() {
  if (fd_ >= 0) return true;
  // Opened without blocking: a named pipe nobody reads is a printer that is not there,
  // not an open that never returns. Writes block again, as a printer's do.
  do {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC | O_NONBLOCK,
                 0644);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) return false;
  int flags = ::fcntl(fd_, F_GETFL);
  if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
  return fd_ >= 0;
}

uint8_t FilePrinter::Init() {
  EndJob();
  return Open() ? kPrinterReady : kPrinterNotReady;
}

uint8_t FilePrinter::Write(uint8_t ch) {
  if (!Open()) return kPrinterNotReady;
  return WriteAllBytes(fd_, &ch, 1) ? kPrinterReady : kPrinterIoError;
}

void FilePrinter::EndJob() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

}  // namespace host
