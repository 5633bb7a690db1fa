#include "host/printer/printer_file.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "host/printer/printer_status.h"

namespace host {

bool FilePrinter::Open() {
  if (fd_ >= 0) return true;
  // Without blocking, for good: a named pipe nobody reads is a printer that is not
  // there, not an open that never returns, and a pipe or device that stops taking bytes
  // is a busy printer the BIOS waits for, not a write that holds the program.
  do {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC | O_NONBLOCK,
                 0644);
  } while (fd_ < 0 && errno == EINTR);
  busy_ = false;
  return fd_ >= 0;
}

uint8_t FilePrinter::Init() {
  EndJob();
  return Open() ? kPrinterReady : kPrinterNotReady;
}

uint8_t FilePrinter::Write(uint8_t ch) {
  if (!Open()) return kPrinterNotReady;
  Written w = WriteByte(fd_, ch);
  busy_ = w == Written::kFull;
  if (busy_) return kPrinterBusy;
  return w == Written::kYes ? kPrinterReady : kPrinterIoError;
}

uint8_t FilePrinter::Finish() {
  busy_ = false;
  return fd_ >= 0 ? kPrinterReady : kPrinterNotReady;
}

int FilePrinter::WaitFd(short* events) const {
  *events = POLLOUT;
  return busy_ ? fd_ : -1;
}

void FilePrinter::EndJob() {
  if (fd_ < 0) return;
  // A terminal device waits at close until its output has drained; output that was
  // stuck is dropped instead, so the close cannot hold the program.
  if (busy_ && isatty(fd_)) tcflush(fd_, TCOFLUSH);
  ::close(fd_);
  fd_ = -1;
  busy_ = false;
}

}  // namespace host
