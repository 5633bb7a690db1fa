// zq5270-cli run as a whole on the scripted host, with the in-process virtual radio on
// COM1 and the history of the data folder kept; standard output and error are files.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/companion.h"
#include "cli/messages.h"
#include "files/files_fixture.h"
#include "history/history_fixture.h"
#include "host/trace/link_watch.h"
#include "virtualradio/radio.h"

namespace shelltest {

class Shell : public ::testing::Test {
 protected:
  historytest::HistoryMachine m;
  virtualradio::Radio radio;
  std::string out, err;
  int64_t bytesToRadio = 0;
  int64_t terminateAfter = -1;  // a signal comes once the radio has had this many bytes
  std::string dataDir;          // drive C: as the environment spells it; empty: m.dir

  test::FakeSerial& line() { return m.host.serial[0]; }
  // COM1 watched, as the real hosts watch theirs, so the notes can tell what a link did.
  std::unique_ptr<pc::SerialDevice> watched = host::MakeWatched(line());

  void SetUp() override {
    m.host.serialDevice[0] = watched.get();
    line().onWrite = [this](uint8_t b) {
      radio.Receive(b, m.host.micros);
      if (++bytesToRadio == terminateAfter) m.host.terminate = 2;  // SIGINT
      Drain(m.host.micros);
    };
    line().onIdle = [this](int64_t t) { Drain(t); };
  }
  void Drain(int64_t t) {
    uint8_t b;
    while (radio.Pop(t, b)) line().Deliver(b);
  }

  int Run(std::vector<std::string> args) {
    std::string outPath = m.tempDir + "/out", errPath = m.tempDir + "/err";
    int o = ::open(outPath.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    int e = ::open(errPath.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    cli::SetOutputs(o, e);
    pc::MachineConfig config;
    config.dataDir = dataDir.empty() ? m.dir : dataDir;
    config.tempDir = m.tempDir;
    int status = cli::RunCompanion(m.host, config, args);
    cli::SetOutputs(1, 2);
    ::close(o);
    ::close(e);
    out = Slurp(outPath);
    err = Slurp(errPath) + m.host.err;
    m.host.err.clear();
    return status;
  }
  static std::string Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }
  std::string RadioImage() const {
    return std::string(reinterpret_cast<const char*>(radio.image), virtualradio::kImageSize);
  }
};

// A memory whose 100 channels all hold a frequency and the label "LABEL N", and the
// label of one record of an image.
inline std::string LabelledMemory(const std::string& label) {
  filestest::ImageBytes image;
  for (int r = 0; r < 100; ++r) {
    image.Flags(r, zq::FLAG_HAS_FREQ);
    image.Freq(r, 1465200 + 250 * r);
    image.Label(r, label + " " + std::to_string(r));
  }
  return image.str();
}
inline std::string LabelOf(const std::string& image, int record) {
  return image.substr(size_t(record * 26 + 8), 16);
}

}  // namespace shelltest
