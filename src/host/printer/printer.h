// The printer behind the BIOS printer service: a file or device path (appended to),
// or "|command" (each listing goes to the command's standard input).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace host {

// A job runs from Init (which first ends any job still open) to EndJob. The host ends
// the job when the program next waits for a key (the listing is over or was stopped)
// and before the program exits; EndJob without an open job does nothing. A printer
// that cannot be reached answers not ready (PRN_IO_ERROR | PRN_TIMEOUT, not selected),
// a failed write PRN_IO_ERROR, and a command that ended with an error makes the next
// status PRN_IO_ERROR.
class Printer {
 public:
  virtual ~Printer() = default;
  virtual uint8_t Init() = 0;             // status byte (pc::PRN_*)
  virtual uint8_t Write(uint8_t ch) = 0;  // status byte after the character
  virtual void EndJob() {}                // the listing ended or was stopped
};

// From $ZQ5270_PRINTER (setting may be null: the default, "|lp" when lp is on the PATH;
// nullptr means no printer).
std::unique_ptr<Printer> MakePrinter(const char* setting);

}  // namespace host
