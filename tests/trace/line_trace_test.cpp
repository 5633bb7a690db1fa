// The line trace of a whole link, read back line by line.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "build_version.h"
#include "host/trace/trace_line.h"
#include "host/trace/traced_serial.h"
#include "radio/radio_fixture.h"
#include "radio/transfers.h"

namespace {

// The fake line, lent to the trace without giving it away.
class Lent : public pc::SerialDevice {
 public:
  explicit Lent(pc::SerialDevice& d) : d_(d) {}
  bool Present() const override { return d_.Present(); }
  bool Open(ReceiveFn fn, void* ctx) override { return d_.Open(fn, ctx); }
  void Close() override { d_.Close(); }
  bool IsOpen() const override { return d_.IsOpen(); }
  void SetFormat(uint32_t b, int d, int p, int s) override { d_.SetFormat(b, d, p, s); }
  void SetModemLines(bool dtr, bool rts) override { d_.SetModemLines(dtr, rts); }
  bool Write(uint8_t byte) override { return d_.Write(byte); }
  bool Drained() override { return d_.Drained(); }
  bool Alive() const override { return d_.Alive(); }
  std::string Problem() const override { return d_.Problem(); }

 private:
  // Held by reference, so when the trace destroys the wrapper it owns, the line itself stays. The
  // line must outlive the wrapper.
  pc::SerialDevice& d_;
};

class LineTrace : public radiotest::RadioLink {
 protected:
  std::string path;
  std::vector<std::string> reports;
  std::vector<uint8_t> radioSent;
  std::unique_ptr<pc::SerialDevice> traced;

  void SetUp() override {
    RadioLink::SetUp();
    path = m.dir + "/trace.txt";
    // The radio gets each byte as it is written, and whatever it has ready at that moment is
    // delivered before the write returns. Bytes that are due later come through onIdle, as the
    // time passed there moves on.
    line().onWrite = [this](uint8_t b) {
      radio.Receive(b, m.host.micros);
      Send(m.host.micros);
    };
    line().onIdle = [this](int64_t t) { Send(t); };
  }
  // The traced device is a member of this fixture and is destroyed before the base class, so the
  // host must not keep a pointer to it.
  void TearDown() override { m.host.serialDevice[0] = nullptr; }

  void Trace(const std::string& to) {
    traced = host::TraceSerial(std::make_unique<Lent>(line()), "COM1", "/dev/ttyUSB0", to,
                               [this](const std::string& r) { reports.push_back(r); });
    m.host.serialDevice[0] = traced.get();
  }
  void Send(int64_t t) {
    uint8_t b;
    // Each byte is noted before delivery, which makes radioSent an independent record to hold the
    // trace against.
    while (radio.Pop(t, b)) {
      radioSent.push_back(b);
      line().Deliver(b);
    }
  }
  std::vector<std::string> Lines() const {
    std::ifstream f(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(f, l);) lines.push_back(l);
    return lines;
  }
};

TEST_F(LineTrace, AWholeReceiveIsTracedByteForByteOneLinePerRequestAnswerOrPacket) {
  Trace(path);
  radio.image[8] = 'Z';
  ASSERT_NE(zq::ReceiveMemory(), 0);
  std::vector<std::string> lines = Lines();
  ASSERT_GT(lines.size(), 3u);
  EXPECT_EQ(lines.front().substr(0, 5), "link ");
  EXPECT_NE(lines.front().find(" COM1 /dev/ttyUSB0 1200 baud 8N1"), std::string::npos)
      << lines.front();
  EXPECT_NE(lines.front().find(" 8N1 DTR+RTS by "), std::string::npos) << lines.front();
  EXPECT_NE(lines.front().find(std::string(" ") + zq::kBuildVersion), std::string::npos)
      << lines.front();
  EXPECT_NE(lines.back().find(" ms  closed: 111 records read"), std::string::npos) << lines.back();

  std::vector<uint8_t> sent, received;
  int requests = 0, answers = 0;
  double last = 0;
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    host::TraceLine t;
    ASSERT_TRUE(host::ParseTraceLine(lines[i], t)) << lines[i];
    EXPECT_GE(t.ms, last) << lines[i];
    last = t.ms;
    std::vector<uint8_t>& to = t.kind == host::TraceKind::Sent ? sent : received;
    to.insert(to.end(), t.bytes.begin(), t.bytes.end());
    if (t.kind == host::TraceKind::Sent && t.bytes.size() == 3) ++requests;
    if (t.kind == host::TraceKind::Answer) {
      EXPECT_EQ(t.bytes.size(), 18u) << lines[i];
      ++answers;
    }
  }
  EXPECT_EQ(sent, line().sent);
  EXPECT_EQ(received, radioSent);
  EXPECT_EQ(requests, 111);
  EXPECT_EQ(answers, 111);
  // The probe, then the header's request with its echo and its answer.
  EXPECT_NE(lines[1].find("PC->radio  sent    00"), std::string::npos) << lines[1];
  EXPECT_NE(lines[3].find("PC->radio  sent    DD 01 EE"), std::string::npos) << lines[3];
  EXPECT_NE(lines[4].find("radio->PC  echo    DD 01 EE"), std::string::npos) << lines[4];
  EXPECT_NE(lines[5].find("radio->PC  answer  11 "), std::string::npos) << lines[5];
  ExpectPortGivenBack();
}

TEST_F(LineTrace, TheClosingLineSaysWhatTheBytesShowAndTheOutcomeFollows) {
  struct Case {
    const char* fault;
    const char* closed;  // what the closing line says after "closed"
  } cases[] = {
      {"none", ": 1 record read, 111 written"},
      {"pulled cable",
       ": 1 record read, 30 written; then packet 31 (to 41): no echo of its byte 11"},
      {"wrong echo", ": 1 record read; then packet 1 (to 11): echo 4B for 11"},
      {"short answer", ": 0 records read; then the request for 01: 17 of 18 answer bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    std::remove(path.c_str());
    radio = virtualradio::Radio();
    std::string f = c.fault;
    if (f == "pulled cable")
      radio.faults.silentAfter = 4 + 21 * 30 + 10;  // the probe and the header first
    if (f == "wrong echo") radio.faults.wrongEchoAt = 6;
    if (f == "short answer") radio.faults.shortAnswer = true;
    Trace(path);
    zq::SendMemory(67, zq::SendStart::ReadHeaderFirst);  // as the companion's send
    host::TraceOutcome("send failed, at record 31: Radio link failed!");
    std::vector<std::string> lines = Lines();
    ASSERT_GE(lines.size(), 3u);
    const std::string& closed = lines[lines.size() - 2];
    EXPECT_EQ(closed.substr(closed.find(" ms  closed") + 11), c.closed) << closed;
    EXPECT_EQ(lines.back(), "outcome: send failed, at record 31: Radio link failed!");
  }
  // Only a link traced gets an outcome, and only once.
  size_t before = Lines().size();
  host::TraceOutcome("again");
  EXPECT_EQ(Lines().size(), before);
}

TEST_F(LineTrace, ATraceFileThatCannotBeWrittenIsReportedOnceAndTheLinksGoOn) {
  // The folder does not exist, so the file cannot be opened. Receiving twice shows that the
  // failure neither breaks a link nor is reported again by the second one.
  Trace(m.dir + "/missing/trace.txt");
  EXPECT_NE(zq::ReceiveMemory(), 0);
  EXPECT_NE(zq::ReceiveMemory(), 0);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("missing/trace.txt: No such file or directory"), std::string::npos)
      << reports[0];
}

// The message row says only that the port failed; the trace says why, on a line of its
// own that no byte line is taken for.
TEST_F(LineTrace, APortThatCannotBeTakenIsTracedWithWhy) {
  Trace(path);
  line().present = false;
  line().problem = "in use by zq5270-cli (pid 4242)\x1b";
  EXPECT_EQ(zq::ReceiveMemory(), 0);
  EXPECT_EQ(test::RowText(23, 12, 45), "Failure to initialize serial port!");
  std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(0, 5), "link ");
  const std::string tail = " COM1 /dev/ttyUSB0 refused: in use by zq5270-cli (pid 4242)?";
  ASSERT_GT(lines[0].size(), tail.size());
  EXPECT_EQ(lines[0].substr(lines[0].size() - tail.size()), tail) << lines[0];
  host::TraceLine t;
  EXPECT_FALSE(host::ParseTraceLine(lines[0], t));
  EXPECT_TRUE(reports.empty());
}

TEST_F(LineTrace, EveryLinkAppendsItsOwnHeader) {
  Trace(path);
  // The temporary stream is closed at the end of this statement, so the text is in the file before
  // the first link starts. Finding it still in front afterwards proves that the links append and
  // do not truncate.
  std::ofstream(path) << "earlier\n";
  EXPECT_NE(zq::ReceiveMemory(), 0);
  EXPECT_NE(zq::ReceiveMemory(), 0);
  std::vector<std::string> lines = Lines();
  int headers = 0;
  // Searching backwards from position 0 can match only at the start of the line, and each match
  // adds 1.
  for (const std::string& l : lines) headers += l.rfind("link ", 0) == 0;
  EXPECT_EQ(lines.front(), "earlier");
  EXPECT_EQ(headers, 2);
}

}  // namespace
