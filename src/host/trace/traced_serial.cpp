#include "host/trace/traced_serial.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <vector>

#include "build_version.h"
#include "host/serial/forwarding_serial.h"
#include "host/trace/trace_line.h"

namespace host {

namespace {

using Clock = std::chrono::steady_clock;

// What went by, as noted on the way: a byte each way, or a new line format.
struct Event {
  // Out and In use byte and leave the format fields 0; Format uses the fields below and leaves
  // byte 0.
  enum Type : uint8_t { Out, In, Format } type;
  uint8_t byte;
  Clock::time_point at;
  uint32_t baud;
  uint8_t dataBits, parity, stopBits;
};

// Replaces blanks as well as control and non-ASCII bytes, because blanks separate the fields of
// the header: "/dev/my port" becomes "/dev/my?port".
std::string Printable(std::string text) {
  for (char& c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7F) c = '?';
  }
  return text;
}

// Text from outside (a holder's name) with its blanks kept, nothing a terminal acts on.
std::string PrintableText(std::string text) {
  for (char& c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7F) c = '?';
  }
  return text;
}

std::string FormatName(const Event& e) {
  // Parity 0 is N, 1 is O and any other value is E, so 8, 0, 1 gives "8N1" and 7, 2, 1 gives
  // "7E1".
  const char parity = e.parity == 0 ? 'N' : e.parity == 1 ? 'O' : 'E';
  return std::to_string(e.dataBits) + parity + std::to_string(e.stopBits);
}

// Cuts the bytes into lines: what the program sends is a request (0xDD, 3 bytes), a
// write packet (0xCC, 21 bytes) or a single byte (the probe, the unlock byte); what the
// radio sends is the echo of each of those bytes, then an answer of up to 18 bytes.
class Lines {
 public:
  explicit Lines(Clock::time_point opened) : opened_(opened) {}

  void Add(const Event& e, std::string& text) {
    if (e.type == Event::Out) {
      // A sent byte opens a new line when none is held or the held one is full. After DD 01 EE the
      // expected length of 3 is reached, so the next sent byte first writes out that request with
      // its echo and answer.
      if (out_.bytes.empty() || out_.bytes.size() >= expected_) {
        Finish(text);
        expected_ = e.byte == 0xDD ? 3 : e.byte == 0xCC ? 21 : 1;
        out_.ms = Ms(e.at);
      }
      out_.bytes.push_back(e.byte);
    } else if (!out_.bytes.empty() && answer_.bytes.empty() &&
               echo_.bytes.size() < out_.bytes.size()) {
      // Received bytes count as echo until there are as many as were sent; they are not compared
      // with the sent ones. After a 3-byte request the fourth received byte starts the answer.
      // With nothing sent, the first one does.
      if (echo_.bytes.empty()) echo_.ms = Ms(e.at);
      echo_.bytes.push_back(e.byte);
    } else {
      if (answer_.bytes.empty()) answer_.ms = Ms(e.at);
      answer_.bytes.push_back(e.byte);
      // At 18 bytes the answer is complete and all three lines go out at once; a shorter answer
      // waits for the next request, a format change or the close.
      if (answer_.bytes.size() == 18) Finish(text);
    }
  }

  // Writes what is held, in the order it went by.
  void Finish(std::string& text) {
    Judge();
    for (TraceLine* line : {&out_, &echo_, &answer_}) {
      if (!line->bytes.empty()) text += FormatTraceLine(*line);
      line->bytes.clear();
    }
  }

  double Ms(Clock::time_point t) const {
    return std::chrono::duration<double, std::milli>(t - opened_).count();
  }

  // What the bytes show: "111 records read", "1 record read, 42 written; then the 43rd
  // packet: no echo of its byte 5".
  std::string Summary() const {
    std::string s = std::to_string(reads_) + (reads_ == 1 ? " record" : " records") + " read";
    if (writes_ > 0) s += ", " + std::to_string(writes_) + " written";
    if (!problem_.empty()) s += "; then " + problem_;
    return s;
  }

 private:
  // A request, packet or single byte with its echo (and answer), once it is complete or
  // the link went on without it.
  void Judge() {
    if (out_.bytes.empty()) return;
    size_t n = out_.bytes.size();
    bool request = out_.bytes[0] == 0xDD, packet = out_.bytes[0] == 0xCC;
    std::string what = request  ? "the request for " + Hex(n > 1 ? out_.bytes[1] : 0)
                       : packet ? "packet " + std::to_string(writes_ + 1) + " (to " +
                                      Hex(n > 1 ? out_.bytes[1] : 0) + ")"
                                : "the byte " + Hex(out_.bytes[0]);
    size_t echoed = echo_.bytes.size();
    // After the records, a lone zero is the keyboard-unlock byte, whose echo comes after
    // the port is given back.
    if (n == 1 && out_.bytes[0] == 0 && (reads_ > 0 || writes_ > 0)) return;
    for (size_t i = 0; i < echoed && i < n; ++i) {
      if (echo_.bytes[i] != out_.bytes[i]) {
        problem_ = what + ": echo " + Hex(echo_.bytes[i]) + " for " + Hex(out_.bytes[i]);
        return;
      }
    }
    if (echoed < n || n < expected_) {
      problem_ = what + ": " +
                 (echoed < n ? "no echo of its byte " + std::to_string(echoed + 1)
                             : "sent only " + std::to_string(n) + " of " +
                                   std::to_string(expected_) + " bytes");
      return;
    }
    if (request) {
      if (answer_.bytes.size() == 18) {
        ++reads_;
        problem_.clear();
      } else {
        problem_ = what + ": " + std::to_string(answer_.bytes.size()) + " of 18 answer bytes";
      }
    } else if (packet) {
      ++writes_;
      problem_.clear();
    }
  }

  static std::string Hex(uint8_t b) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", b);
    return text;
  }

  int reads_ = 0, writes_ = 0;
  std::string problem_;
  Clock::time_point opened_;
  TraceLine out_{0, TraceKind::Sent, {}}, echo_{0, TraceKind::Echo, {}},
      answer_{0, TraceKind::Answer, {}};
  size_t expected_ = 1;
};

// A trace file that cannot be opened or written is told once in a run, not per link.
std::atomic<bool> reported{false};

// Where the last link of this process was traced (foreground only).
std::string& LastTracePath() {
  static std::string path;
  return path;
}

class TracedSerial : public ForwardingSerial {
 public:
  TracedSerial(std::unique_ptr<pc::SerialDevice> device, std::string port, std::string devicePath,
               std::string tracePath, TraceReport report)
      : ForwardingSerial(*device),
        owned_(std::move(device)),
        port_(std::move(port)),
        devicePath_(Printable(std::move(devicePath))),
        tracePath_(std::move(tracePath)),
        report_(std::move(report)) {}
  ~TracedSerial() override { Close(); }

  bool Open(ReceiveFn fn, void* ctx) override {
    if (inner().IsOpen()) return true;
    fn_ = fn;
    ctx_ = ctx;
    opened_ = Clock::now();
    wallOpened_ = std::time(nullptr);
    lines_ = std::make_unique<Lines>(opened_);
    headerDone_ = false;
    dtr_ = rts_ = false;
    {
      std::lock_guard<std::mutex> lock(mu_);
      events_.clear();
    }
    OpenFile();
    if (!inner().Open(&TracedSerial::OnByte, this)) {
      // The program's message row says only that the port failed; the trace says why.
      std::string why = inner().Problem();
      if (!why.empty())
        WriteAll(FormatTraceRefused(When(), port_, devicePath_, PrintableText(why)));
      CloseFile();
      return false;
    }
    return true;
  }

  void Close() override {
    if (!inner().IsOpen()) return;
    inner().Close();  // its thread has delivered its last byte
    Flush(true);
    CloseFile();
  }

  void SetFormat(uint32_t baud, int dataBits, int parity, int stopBits) override {
    Note({Event::Format, 0, Clock::now(), baud, uint8_t(dataBits), uint8_t(parity),
          uint8_t(stopBits)});
    inner().SetFormat(baud, dataBits, parity, stopBits);
  }
  void SetModemLines(bool dtr, bool rts) override {
    // The lines the header names are those raised during the link, not the drop at its
    // end (the header may be written only then).
    dtr_ = dtr_ || dtr;
    rts_ = rts_ || rts;
    inner().SetModemLines(dtr, rts);
  }

  bool Write(uint8_t byte) override {
    Note({Event::Out, byte, Clock::now(), 0, 0, 0, 0});
    bool ok = inner().Write(byte);
    if (pending_ >= kBatch) Flush(false);
    return ok;
  }

 private:
  static constexpr size_t kBatch = 4096;

  static void OnByte(void* ctx, uint8_t byte) {
    auto* self = static_cast<TracedSerial*>(ctx);
    // The time is taken before the receiver runs, so its work does not add to it.
    self->Note({Event::In, byte, Clock::now(), 0, 0, 0, 0});
    self->fn_(self->ctx_, byte);
  }

  void Note(const Event& e) {
    if (!tracing_.load(std::memory_order_relaxed)) return;
    std::lock_guard<std::mutex> lock(mu_);
    events_.push_back(e);
    pending_ = events_.size();
  }

  void OpenFile() {
    // O_NONBLOCK keeps the open from hanging on a FIFO that has no reader; the check below then
    // turns away whatever is not a regular file.
    fd_ = ::open(tracePath_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    int err = fd_ < 0 ? errno : 0;
    struct stat st;
    if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
      ::close(fd_);
      fd_ = -1;
      err = EINVAL;
    }
    if (fd_ < 0) Report(err == EINVAL ? "not a regular file" : std::strerror(err));
    tracing_.store(fd_ >= 0);
  }

  void CloseFile() {
    tracing_.store(false);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  void Report(const std::string& why) {
    // The exchange comes first, so the first failure uses up the one report even when no report
    // function was given.
    if (reported.exchange(true) || !report_) return;
    report_("trace " + Printable(tracePath_) + ": " + why);
  }

  // Formats and writes what was noted; the last, unfinished line waits unless final.
  void Flush(bool final) {
    if (fd_ < 0) return;
    std::vector<Event> events;
    {
      std::lock_guard<std::mutex> lock(mu_);
      events.swap(events_);
      pending_ = 0;
    }
    std::string text;
    for (const Event& e : events) {
      if (e.type == Event::Format) {
        format_ = e;
        if (headerDone_) {
          lines_->Finish(text);
          text += FormatTraceSpeed(lines_->Ms(e.at), e.baud, FormatName(e));
        }
        continue;
      }
      Header(text);
      lines_->Add(e, text);
    }
    if (final) {
      Header(text);
      lines_->Finish(text);
      text += FormatTraceClosed(lines_->Ms(Clock::now()), lines_->Summary());
      if (fd_ >= 0) LastTracePath() = tracePath_;
    }
    WriteAll(text);
  }

  std::string When() const {
    char when[32];
    struct tm tm;
    localtime_r(&wallOpened_, &tm);
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &tm);
    return when;
  }

  void Header(std::string& text) {
    if (headerDone_) return;
    headerDone_ = true;
    std::string lines = dtr_ && rts_ ? "DTR+RTS" : dtr_ ? "DTR" : rts_ ? "RTS" : "no DTR/RTS";
    text += FormatTraceHeader(When(), port_, devicePath_, format_.baud, FormatName(format_), lines,
                              std::string(program_invocation_short_name) + " " + zq::kBuildVersion);
  }

  void WriteAll(const std::string& text) {
    size_t done = 0;
    while (fd_ >= 0 && done < text.size()) {
      ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      // A write that takes nothing is reported as a full disk. Closing the file also stops Note
      // and later flushes, and ends this loop's work.
      if (n <= 0) {
        Report(std::strerror(n < 0 ? errno : ENOSPC));
        CloseFile();  // the link goes on untraced
        return;
      }
      done += size_t(n);
    }
  }

  std::unique_ptr<pc::SerialDevice> owned_;
  std::string port_, devicePath_, tracePath_;
  TraceReport report_;
  ReceiveFn fn_ = nullptr;
  void* ctx_ = nullptr;
  int fd_ = -1;  // the foreground's alone
  std::atomic<bool> tracing_{false};
  Clock::time_point opened_;
  std::time_t wallOpened_ = 0;
  std::unique_ptr<Lines> lines_;
  bool headerDone_ = false;
  bool dtr_ = false, rts_ = false;
  // The last format flushed, 8N1 at 0 baud until one arrives. Open does not reset it.
  Event format_{Event::Format, 0, {}, 0, 8, 0, 1};

  std::mutex mu_;  // events_ between the device's thread and the foreground
  std::vector<Event> events_;
  // Atomic so that Write can test the batch size without taking the lock.
  std::atomic<size_t> pending_{0};
};

}  // namespace

std::unique_ptr<pc::SerialDevice> TraceSerial(std::unique_ptr<pc::SerialDevice> device,
                                              const std::string& port,
                                              const std::string& devicePath,
                                              const std::string& tracePath, TraceReport report) {
  return std::make_unique<TracedSerial>(std::move(device), port, devicePath, tracePath,
                                        std::move(report));
}

void TraceOutcome(const std::string& outcome) {
  if (LastTracePath().empty()) return;
  int fd = ::open(LastTracePath().c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK);
  LastTracePath().clear();
  if (fd < 0) return;
  struct stat st;
  std::string words = outcome;
  for (char& c : words) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7F) c = '?';
  }
  std::string line = FormatTraceOutcome(words);
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    ssize_t n = ::write(fd, line.data(), line.size());
    (void)n;  // a trace that cannot take its last line is still the trace it was
  }
  ::close(fd);
}

std::unique_ptr<pc::SerialDevice> TracedFromEnvironment(std::unique_ptr<pc::SerialDevice> device,
                                                        const std::string& port,
                                                        const std::string& devicePath) {
  const char* path = std::getenv("ZQ5270_TRACE");
  // An empty variable counts as unset, and a null device is passed back as null.
  if (!path || !*path || !device) return device;
  return TraceSerial(std::move(device), port, devicePath, path, [](const std::string& message) {
    // With no host bound there is nowhere to print, so the message is dropped.
    if (!pc::HostBound()) return;
    std::string line = std::string(program_invocation_short_name) + ": " + message + "\n";
    pc::host().Output(2, line.data(), line.size());
  });
}

}  // namespace host
