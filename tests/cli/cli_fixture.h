// Runs the companion in this process on the real command-line host, against a scratch
// data folder, with its standard output and error caught in files and the clock fixed
// at the scripted host's time, so the program and the companion can be compared.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/companion.h"
#include "cli/messages.h"
#include "host/cli/cli_host.h"
#include "host/signals/signals.h"
#include "support/machine.h"

namespace clitest {

// The clock starts where the scripted host's does and runs on in real time, so the
// system's tick waits end.
class FixedClockHost : public host::CliHost {
 public:
  FixedClockHost(int printerFd, pc::LocalTime start)
      : CliHost(printerFd), start_(start), began_(std::chrono::steady_clock::now()) {}
  pc::LocalTime Now() override {
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                  std::chrono::steady_clock::now() - began_)
                  .count();
    std::tm tm{};
    tm.tm_year = start_.year - 1900;
    tm.tm_mon = start_.month - 1;
    tm.tm_mday = start_.day;
    tm.tm_hour = start_.hour;
    tm.tm_min = start_.minute;
    tm.tm_sec = start_.second + int(us / 1000000);
    timegm(&tm);
    return pc::LocalTimeOf(tm, int(us % 1000000));
  }

 private:
  pc::LocalTime start_;
  std::chrono::steady_clock::time_point began_;
};

struct Result {
  int status;
  std::string out, err;
};

class CliTest : public ::testing::Test {
 protected:
  Result Run(const std::vector<std::string>& args) {
    std::string outPath = m.tempDir + "/cli.out", errPath = m.tempDir + "/cli.err";
    int out = ::open(outPath.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    int err = ::open(errPath.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    cli::SetOutputs(out, err);
    Result r;
    {
      FixedClockHost cliHost(out, m.host.Now());
      pc::MachineConfig config;
      config.dataDir = m.dir;
      config.tempDir = m.tempDir;
      r.status = cli::RunCompanion(cliHost, config, args);
    }
    cli::SetOutputs(1, 2);
    host::ResetSignalState();
    ::close(out);
    ::close(err);
    r.out = Slurp(outPath);
    r.err = Slurp(errPath);
    ::unlink(outPath.c_str());
    ::unlink(errPath.c_str());
    return r;
  }

  static std::string Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }

  // The program's configuration: current memory name, port flags.
  void WriteConfig(const std::string& name, uint8_t portFlags = 0x10) {
    std::string record(10, '\0');
    record[0] = 4;
    record[1] = char(portFlags);
    record.replace(2, name.size(), name);
    m.WriteFile("ZQ5270.CFG", record);
  }

  test::TestMachine m;
};

}  // namespace clitest
