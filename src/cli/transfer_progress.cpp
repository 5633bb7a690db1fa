#include "cli/transfer_progress.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "cli/messages.h"
#include "host/printer/printer_status.h"
#include "host/serial/com_port.h"
#include "pc/memory.h"
#include "pc/uart.h"

namespace cli {

namespace {
constexpr int kBarRow = 23, kBarColumn = 10, kBarCells = 56;
constexpr uint8_t kShade = 0xB1;
constexpr int kLineCells = 30;  // the bar of the progress line

int progressFd = -1;
int clockShift = 0;

uint8_t CellChar(int row, int column) {
  return pc::VideoCells()[((row - 1) * 80 + (column - 1)) * 2];
}
uint8_t CellAttr(int row, int column) {
  return pc::VideoCells()[((row - 1) * 80 + (column - 1)) * 2 + 1];
}

}  // namespace

// A dumb terminal (or one that does not say what it is) gets a line per tenth, as a file
// does.
bool RedrawsLines(int fd) {
  if (isatty(fd) != 1) return false;
  const char* term = std::getenv("TERM");
  return term && *term && std::strcmp(term, "dumb") != 0;
}

void ReportProgressTo(int fd) { progressFd = fd; }
void ShiftClockBack(int micros) { clockShift = micros; }

pc::LocalTime TransferHost::Now() {
  pc::LocalTime t = inner_.Now();
  if (clockShift <= 0) return t;
  if (t.micro >= clockShift) {
    t.micro -= clockShift;
    return t;
  }
  // Into the second before: the civil time of one second earlier, as the C library
  // counts it.
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  tm.tm_isdst = -1;
  std::time_t seconds = std::mktime(&tm) - 1;
  std::tm before{};
  localtime_r(&seconds, &before);
  return pc::LocalTimeOf(before, t.micro + 1'000'000 - clockShift);
}

TransferHost::TransferHost(pc::Host& inner, const std::string& device)
    : inner_(inner), terminal_(RedrawsLines(ErrorFd())) {
  if (!device.empty()) {
    device_ = host::MakeLinkDevice(device, "COM1");
  }
  pc::BindHost(this);
  // The BIOS looks for the ports again, this device among them.
  if (device_) pc::ResetSerialHardware();
}

TransferHost::~TransferHost() {
  Done();
  pc::BindHost(&inner_);
  if (device_) pc::ResetSerialHardware();
}

pc::SerialDevice* TransferHost::Serial(int port) {
  if (device_ && port == 0) return device_.get();
  return inner_.Serial(port);
}

void TransferHost::Output(int handle, const char* data, size_t n) {
  // The program's beeps on standard output have no place among the results.
  if (handle == 2) inner_.Output(handle, data, n);
}

void TransferHost::Stage(const std::string& label, BarKind kind, int records) {
  Done();
  label_ = label;
  kind_ = kind;
  records_ = records;
  expectedCells_ = 0;
  lastTenth_ = -1;
  lastDone_ = -1;
  started_ = std::chrono::steady_clock::now();
}

void TransferHost::UnlessBarOf(int cells, int otherwise) {
  expectedCells_ = cells;
  otherwise_ = otherwise;
}

void TransferHost::Idle(pc::Wait why) {
  Update();
  inner_.Idle(why);
}

void TransferHost::IdleUntil(pc::Wait why, int64_t monotonicUs) {
  Update();
  inner_.IdleUntil(why, monotonicUs);
}

// The bar is the run of grey-backed cells from column 10; shaded cells are records
// still to come (emptying) or records done (filling), two a cell.
void TransferHost::Update() {
  if (label_.empty()) return;
  int cells = 0, shaded = 0;
  for (int c = kBarColumn; c < kBarColumn + kBarCells; ++c) {
    if ((CellAttr(kBarRow, c) & 0x70) != 0x70) break;
    ++cells;
    shaded += CellChar(kBarRow, c) == kShade;
  }
  if (cells == 0) return;
  if (expectedCells_ > 0 && cells != expectedCells_) records_ = otherwise_;
  expectedCells_ = 0;
  int total = records_ > 0 ? records_ : 2 * cells;
  int done = kind_ == BarKind::Filling ? 2 * shaded : 2 * (cells - shaded);
  if (done > total) done = total;
  if (done < 0) done = 0;
  Show(done, total);
}

void TransferHost::Show(int done, int total) {
  if (done == lastDone_) return;
  lastDone_ = done;
  if (progressFd >= 0) {
    std::string line =
        "\x02" + label_ + " " + std::to_string(done) + " " + std::to_string(total) + "\n";
    host::WriteAllBytes(progressFd, reinterpret_cast<const uint8_t*>(line.data()), line.size());
    return;
  }
  if (!terminal_) {
    int tenth = done * 10 / total;
    if (tenth == lastTenth_) return;
    lastTenth_ = tenth;
    Note(label_ + ": " + std::to_string(done) + " of " + std::to_string(total) + " records");
    return;
  }
  std::string bar(size_t(done * kLineCells / total), '#');
  bar.resize(kLineCells, '.');
  std::string left;
  double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  if (done > 0 && done < total) {
    int seconds = int(elapsed / done * (total - done) + 0.5);
    left = ", " + std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") +
           std::to_string(seconds % 60) + " left";
  }
  std::string line = "\r" + label_ + " [" + bar + "] " + std::to_string(done) + " of " +
                     std::to_string(total) + left + "\x1b[K";
  host::WriteAllBytes(ErrorFd(), reinterpret_cast<const uint8_t*>(line.data()), line.size());
  lineOpen_ = true;
}

void TransferHost::Complete(int records) {
  // The transfer wipes its bar right after the last record, before any idle sees it.
  if (records >= 0) records_ = records;
  if (!label_.empty() && records_ > 0) Show(records_, records_);
  Done();
}

void TransferHost::Done() {
  if (lineOpen_) {
    host::WriteAllBytes(ErrorFd(), reinterpret_cast<const uint8_t*>("\r\x1b[K"), 4);
    lineOpen_ = false;
  }
  label_.clear();
}

}  // namespace cli
