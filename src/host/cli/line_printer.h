// A printer that is a stream (the companion's standard output): the listing's line ends,
// CR or CR LF as the program sends them, become LF, so pagers and spoolers read plain
// text; form feeds pass, and any other control or 8-bit byte prints as '?'.
#pragma once
#include <cstdint>
#include <string>

#include "host/printer/printer.h"

namespace host {

class LinePrinter : public Printer {
 public:
  explicit LinePrinter(int fd) : fd_(fd) {}
  ~LinePrinter() override { EndJob(); }

  uint8_t Init() override;
  uint8_t Write(uint8_t ch) override;
  uint8_t Finish() override;
  void EndJob() override;

  // The errno of the first failed write, or 0.
  int error() const { return error_; }

 private:
  bool Flush();

  int fd_;
  bool afterCr_ = false;
  int error_ = 0;
  std::string pending_;
};

}  // namespace host
