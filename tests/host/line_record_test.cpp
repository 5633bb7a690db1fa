// How the last link on a line ended, as the next link on it is told: the line settled
// after a clean close, unknown after a link that failed, was killed, or was followed by
// another user of the line, and never kept where others could write.
#include "host/serial/line_record.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "host/serial/com_port.h"
#include "host/serial/serial_device.h"

namespace {

void Ignore(void*, uint8_t) {}

class LineRecord : public ::testing::Test {
 public:
  std::string state, path;
  int master = -1, slave = -1;

  void SetUp() override {
    state = std::filesystem::temp_directory_path() / ("zqstate" + std::to_string(getpid()));
    std::filesystem::remove_all(state);
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    char name[256];
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    path = name;
  }
  void TearDown() override {
    close(master);
    close(slave);
    std::filesystem::remove_all(state);
  }

  // The device a link is made on: the bare line, or by default as the programs make it,
  // watched for the history's notes and traced when asked.
  std::function<std::unique_ptr<pc::SerialDevice>()> device = [this] {
    return host::MakeLinkDevice(path, "COM1");
  };

  // A link on the line, ended as end says (nothing: closed without a word), then what
  // the next link is told.
  int64_t NextLinkAfter(const std::function<void(pc::SerialDevice&)>& end) {
    auto line = device();
    EXPECT_TRUE(line->Open(&Ignore, nullptr));
    end(*line);
    line->Close();
    auto next = device();
    EXPECT_TRUE(next->Open(&Ignore, nullptr));
    int64_t due = next->LateBytesDue();
    next->Close();
    return due;
  }
};

TEST_F(LineRecord, TheNextLinkKnowsWhatTheLastLeftToCome) {
  struct Case {
    const char* what;
    std::function<void(LineRecord&, pc::SerialDevice&)> end;
    int64_t least, most;
  } cases[] = {
      {"clean, nothing left", [](LineRecord&, pc::SerialDevice& d) { d.EndingCleanly(0); }, 0, 0},
      {"clean, an echo on its way",
       [](LineRecord&, pc::SerialDevice& d) { d.EndingCleanly(30'000'000); }, 1, 30'000'000},
      {"failed or broken off", [](LineRecord&, pc::SerialDevice&) {}, -1, -1},
      {"clean, then someone else used the line",
       [](LineRecord& t, pc::SerialDevice& d) {
         d.EndingCleanly(0);
         d.Close();
         // Times the line has not had yet, as another user's reads and writes would give.
         static time_t used = 1;
         ++used;
         timespec times[2] = {{used, 0}, {used, 0}};
         ASSERT_EQ(utimensat(AT_FDCWD, t.path.c_str(), times, 0), 0);
       },
       -1, -1},
  };
  std::string trace = state + ".trace";
  struct Device {
    const char* what;
    const char* trace;  // $ZQ5270_TRACE
    bool bare;
  } devices[] = {{"the bare line", "", true},
                 {"the programs' device", "", false},
                 {"the programs' device, traced", trace.c_str(), false}};
  for (const Device& d : devices) {
    SCOPED_TRACE(d.what);
    setenv("ZQ5270_TRACE", d.trace, 1);
    device = [&, bare = d.bare]() -> std::unique_ptr<pc::SerialDevice> {
      if (bare) return host::MakeTtySerial(path);
      return host::MakeLinkDevice(path, "COM1");
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      int64_t due = NextLinkAfter([&](pc::SerialDevice& dev) { c.end(*this, dev); });
      EXPECT_GE(due, c.least);
      EXPECT_LE(due, c.most);
    }
  }
  unsetenv("ZQ5270_TRACE");
  std::filesystem::remove(trace);
  struct stat st;
  ASSERT_EQ(stat((state + "/zq5270").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// The record is taken away as a link opens: one killed before its end leaves nothing
// that the link after it could trust.
TEST_F(LineRecord, ALinkKilledBeforeItsEndLeavesTheLineUnknown) {
  EXPECT_EQ(NextLinkAfter([](pc::SerialDevice& d) { d.EndingCleanly(0); }), 0);
  {
    auto line = host::MakeTtySerial(path);
    ASSERT_TRUE(line->Open(&Ignore, nullptr));
    line->EndingCleanly(0);
    line->Close();
  }
  pid_t pid = fork();
  if (pid == 0) {
    auto line = host::MakeTtySerial(path);
    if (line->Open(&Ignore, nullptr)) line->EndingCleanly(0);
    kill(getpid(), SIGKILL);
    _exit(1);
  }
  int status;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status));
  auto next = host::MakeTtySerial(path);
  ASSERT_TRUE(next->Open(&Ignore, nullptr));
  EXPECT_EQ(next->LateBytesDue(), -1);
  next->Close();
}

// A state folder others can write in, or none to be had, is not used: every link then
// waits for a quiet line.
TEST_F(LineRecord, NoFolderOthersCanWriteIn) {
  std::filesystem::create_directories(state + "/zq5270");
  chmod((state + "/zq5270").c_str(), 0777);
  EXPECT_EQ(host::PrivateStateDir(), "");
  EXPECT_EQ(NextLinkAfter([](pc::SerialDevice& d) { d.EndingCleanly(0); }), -1);
  std::filesystem::remove_all(state);
  std::filesystem::create_directories(state);
  std::string file = state + "/file";
  close(open(file.c_str(), O_CREAT | O_WRONLY, 0600));
  setenv("XDG_STATE_HOME", file.c_str(), 1);
  EXPECT_EQ(host::PrivateStateDir(), "");
  EXPECT_EQ(NextLinkAfter([](pc::SerialDevice& d) { d.EndingCleanly(0); }), -1);
}

}  // namespace
