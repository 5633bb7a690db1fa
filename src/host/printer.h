// The printer behind the BIOS printer service: a file or device path (appended to),
// or "|command" (each listing goes to the command's standard input).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace host {

class Printer {
 public:
  virtual ~Printer() = default;
  virtual uint8_t Init() = 0;               // status byte (pc::PRN_*)
  virtual uint8_t Write(uint8_t ch) = 0;    // status byte after the character
  virtual void EndJob() {}                  // the listing ended or was stopped
};

// From $ZQ5270_PRINTER (spec may be null: the default).
std::unique_ptr<Printer> MakePrinter(const char* spec);

}  // namespace host
