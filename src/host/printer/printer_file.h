// A printer that is a file or a device: each listing's bytes are appended unchanged.
#pragma once
#include <string>

#include "host/printer/printer.h"

namespace host {

class FilePrinter : public Printer {
 public:
  explicit FilePrinter(std::string path) : path_(std::move(path)) {}
  ~FilePrinter() override { EndJob(); }
  uint8_t Init() override;
  uint8_t Write(uint8_t ch) override;
  // Everything written is with the kernel: the job is done.
  uint8_t Finish() override;
  void EndJob() override;
  int WaitFd(short* events) const override;
  bool Busy() const override { return busy_; }

 private:
  bool Open();
  std::string path_;
  int fd_ = -1;
  bool busy_ = false;
};

}  // namespace host
