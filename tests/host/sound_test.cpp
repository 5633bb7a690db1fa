#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "host/sound/alsa_library.h"
#include "host/sound/sound_alsa.h"
#include "host/sound/square_wave.h"

namespace {

using host::SquareWave;

// Lengths of the runs of equal samples, first run dropped (it may be cut).
std::vector<size_t> Runs(const std::vector<int16_t>& s) {
  std::vector<size_t> runs;
  size_t start = 0;
  for (size_t i = 1; i <= s.size(); ++i) {
    if (i < s.size() && s[i] == s[i - 1]) continue;
    if (start != 0 && i < s.size()) runs.push_back(i - start);
    start = i;
  }
  return runs;
}

TEST(SquareWaveTest, OneSampleATimerCountGivesTheTimersOwnWave) {
  // At the timer's own rate a sample is one count: the wave is the timer output itself,
  // high for the larger half of an odd count.
  struct Case {
    uint16_t divisor;
    size_t high, low;
  } cases[] = {{100, 50, 50}, {101, 51, 50}, {2711, 1356, 1355}, {60, 30, 30}};
  for (const Case& c : cases) {
    SquareWave wave(host::kTimerClockHz, 1000);
    wave.SetDivisor(c.divisor);
    std::vector<int16_t> s(c.divisor * 4);
    wave.Fill(s.data(), s.size());
    EXPECT_EQ(s[0], 1000) << c.divisor;  // a tone starts at the start of a cycle
    EXPECT_EQ(s[c.high], -1000) << c.divisor;
    std::vector<size_t> runs = Runs(s);
    ASSERT_GE(runs.size(), 4u) << c.divisor;
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i], i % 2 ? c.high : c.low) << c.divisor << " run " << i;
    }
  }
}

TEST(SquareWaveTest, CardRateKeepsTheFrequencyWithoutDrift) {
  // One second at 48 kHz holds as many cycles as 1193180 / divisor, to within one.
  for (uint16_t divisor : {1193, 1355, 2711, 5423, 40000}) {
    SquareWave wave(48000, 1000);
    wave.SetDivisor(divisor);
    std::vector<int16_t> s(48000 * 3);
    wave.Fill(s.data(), s.size());
    size_t rises = 0;
    for (size_t i = 1; i < s.size(); ++i) rises += s[i - 1] < 0 && s[i] > 0;
    double expected = 3.0 * host::kTimerClockHz / divisor;
    EXPECT_NEAR(double(rises), expected, 1.0) << divisor;
  }
}

TEST(SquareWaveTest, PiecesJoinSeamlesslyAndSilentCountsGiveSilence) {
  SquareWave whole(48000, 500), pieces(48000, 500);
  whole.SetDivisor(1355);
  pieces.SetDivisor(1355);
  std::vector<int16_t> a(4800), b(4800);
  whole.Fill(a.data(), a.size());
  for (size_t at = 0, n = 1; at < b.size(); at += n, n = n * 3 % 487 + 1) {
    pieces.Fill(b.data() + at, std::min(n, b.size() - at));
  }
  EXPECT_EQ(a, b);

  for (uint16_t divisor : {0, 1, 59}) {
    EXPECT_FALSE(SquareWave::Audible(divisor)) << divisor;
    SquareWave wave(48000, 500);
    wave.SetDivisor(divisor);
    std::vector<int16_t> s(100, 7);
    wave.Fill(s.data(), s.size());
    EXPECT_EQ(s, std::vector<int16_t>(100, 0)) << divisor;
  }
  EXPECT_TRUE(SquareWave::Audible(60));
  EXPECT_TRUE(SquareWave::Audible(65535));
}

// A sound card in memory: it takes frames as fast as 48 kHz plays them out of a
// small queue, and can be told to fail in the ways a real one does.
struct FakeCard {
  std::mutex m;
  std::condition_variable cv;
  int loads = 0, opens = 0, drops = 0, closes = 0, prepares = 0;
  int openMode = -1, format = -1, channels = 0;
  unsigned rate = 0;
  std::string device;
  bool loadFails = false;
  int openResult = 0;
  long writeError = 0;  // returned by every write when nonzero
  bool recoverFails = false;
  bool holdOpen = false;  // open waits until released
  bool running = false;   // prepared and not dropped
  std::vector<int16_t> written;
  int writesStopped = 0;  // writes to a dropped device
  long queued = 0;
  std::chrono::steady_clock::time_point last;
};
FakeCard* card = nullptr;
host::AlsaPcm* const kPcm = reinterpret_cast<host::AlsaPcm*>(&card);

int FakeOpen(host::AlsaPcm** pcm, const char* name, int stream, int mode) {
  std::unique_lock<std::mutex> lock(card->m);
  ++card->opens;
  card->device = name;
  card->openMode = mode;
  card->cv.notify_all();
  card->cv.wait(lock, [] { return !card->holdOpen; });
  if (stream != host::kAlsaStreamPlayback || card->openResult < 0) return card->openResult - 1;
  *pcm = kPcm;
  return 0;
}
int FakeSetParams(host::AlsaPcm* pcm, int format, int access, unsigned channels, unsigned rate, int,
                  unsigned) {
  std::lock_guard<std::mutex> lock(card->m);
  card->format = format;
  card->channels = channels;
  card->rate = rate;
  return pcm == kPcm && access == host::kAlsaAccessRwInterleaved ? 0 : -EINVAL;
}
long FakeWritei(host::AlsaPcm*, const void* buffer, unsigned long frames) {
  std::lock_guard<std::mutex> lock(card->m);
  if (card->writeError) return card->writeError;
  if (!card->running) {
    ++card->writesStopped;
    return -EBADFD;
  }
  auto now = std::chrono::steady_clock::now();
  long played = long(
      std::chrono::duration_cast<std::chrono::microseconds>(now - card->last).count() * 48 / 1000);
  card->last = now;
  card->queued = std::max(0l, card->queued - played);
  long room = 1440 - card->queued;
  if (room <= 0) return -EAGAIN;
  long n = std::min(long(frames), room);
  const int16_t* s = static_cast<const int16_t*>(buffer);
  card->written.insert(card->written.end(), s, s + n);
  card->queued += n;
  card->cv.notify_all();
  return n;
}
int FakePrepare(host::AlsaPcm*) {
  std::lock_guard<std::mutex> lock(card->m);
  ++card->prepares;
  card->running = true;
  card->queued = 0;
  card->last = std::chrono::steady_clock::now();
  return 0;
}
int FakeDrop(host::AlsaPcm*) {
  std::lock_guard<std::mutex> lock(card->m);
  ++card->drops;
  card->running = false;
  card->cv.notify_all();
  return 0;
}
int FakeRecover(host::AlsaPcm*, int err, int) {
  std::lock_guard<std::mutex> lock(card->m);
  return card->recoverFails ? err : 0;
}
int FakeClose(host::AlsaPcm*) {
  std::lock_guard<std::mutex> lock(card->m);
  ++card->closes;
  return 0;
}
bool FakeLoad(host::AlsaLibrary* lib) {
  {
    std::lock_guard<std::mutex> lock(card->m);
    ++card->loads;
    if (card->loadFails) return false;
  }
  lib->open = FakeOpen;
  lib->setParams = FakeSetParams;
  lib->writei = FakeWritei;
  lib->prepare = FakePrepare;
  lib->drop = FakeDrop;
  lib->recover = FakeRecover;
  lib->close = FakeClose;
  return true;
}

class AlsaToneThreadTest : public ::testing::Test {
 protected:
  void SetUp() override { card = &fake; }
  void TearDown() override { card = nullptr; }

  template <typename Pred>
  bool Await(Pred pred) {
    std::unique_lock<std::mutex> lock(fake.m);
    return fake.cv.wait_for(lock, std::chrono::seconds(10), pred);
  }
  void AwaitSilenced(const host::AlsaTone& tone) {
    for (int i = 0; i < 1000 && !tone.silenced(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(tone.silenced());
  }

  FakeCard fake;
};

TEST_F(AlsaToneThreadTest, PlaysTheToneWhileOnAndCutsItWhenOff) {
  {
    host::AlsaTone tone(FakeLoad, "default");
    tone.Set(false, 1193);  // silence opens nothing
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(fake.loads, 0);

    tone.Set(true, 1193);  // about 1000 Hz: a cycle of 48 samples at 48 kHz
    ASSERT_TRUE(Await([&] { return fake.written.size() >= 4800; }));
    {
      std::lock_guard<std::mutex> lock(fake.m);
      EXPECT_EQ(fake.device, "default");
      EXPECT_EQ(fake.openMode, host::kAlsaNonBlock);
      EXPECT_EQ(fake.format, host::kAlsaFormatS16Le);
      EXPECT_EQ(fake.channels, 1u);
      EXPECT_EQ(fake.rate, 48000u);
      std::vector<int16_t> s(fake.written.begin(), fake.written.begin() + 4800);
      EXPECT_EQ(s[0], host::AlsaTone::kAmplitude);
      for (size_t run : Runs(s)) EXPECT_TRUE(run == 23 || run == 24 || run == 25) << run;
    }

    tone.Set(false, 1193);
    ASSERT_TRUE(Await([&] { return fake.drops == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    {
      std::lock_guard<std::mutex> lock(fake.m);
      EXPECT_EQ(fake.writesStopped, 0);  // nothing more once off
    }

    // A new tone, at another pitch, starts afresh at the start of a cycle.
    size_t before;
    {
      std::lock_guard<std::mutex> lock(fake.m);
      before = fake.written.size();
    }
    tone.Set(true, 2711);
    ASSERT_TRUE(Await([&] { return fake.written.size() >= before + 4800; }));
    {
      std::lock_guard<std::mutex> lock(fake.m);
      EXPECT_EQ(fake.prepares, 2);
      std::vector<int16_t> s(fake.written.begin() + long(before),
                             fake.written.begin() + long(before) + 4800);
      EXPECT_EQ(s[0], host::AlsaTone::kAmplitude);
      for (size_t run : Runs(s)) EXPECT_TRUE(run == 54 || run == 55) << run;
    }
    // An inaudible count on a sounding speaker is silence too.
    tone.Set(true, 0);
    ASSERT_TRUE(Await([&] { return fake.drops == 2; }));
    EXPECT_FALSE(tone.silenced());
  }
  // Ending the player mid-tone leaves the device closed.
  EXPECT_EQ(fake.opens, 1);
  EXPECT_EQ(fake.closes, 1);
}

TEST_F(AlsaToneThreadTest, NoLibraryOrNoDeviceMeansSilenceWithoutRetries) {
  struct Case {
    bool loadFails;
    int openResult;
    int opens;
  } cases[] = {{true, 0, 0}, {false, -ENOENT, 1}, {false, -EBUSY, 1}};
  for (const Case& c : cases) {
    fake.loadFails = c.loadFails;
    fake.openResult = c.openResult;
    fake.loads = fake.opens = 0;
    host::AlsaTone tone(FakeLoad, "default");
    tone.Set(true, 1193);
    AwaitSilenced(tone);
    for (int i = 0; i < 200; ++i) tone.Set(i % 2 == 0, uint16_t(1000 + i));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::lock_guard<std::mutex> lock(fake.m);
    EXPECT_EQ(fake.loads, 1);
    EXPECT_EQ(fake.opens, c.opens);
    EXPECT_TRUE(fake.written.empty());
  }
}

TEST_F(AlsaToneThreadTest, ADeviceSlowToOpenNeverHoldsTheProgramUp) {
  fake.holdOpen = true;
  host::AlsaTone tone(FakeLoad, "default");
  tone.Set(true, 1193);
  ASSERT_TRUE(Await([&] { return fake.opens == 1; }));
  // The player is stuck in the open; the program's tones go on regardless.
  for (int i = 0; i < 1000; ++i) tone.Set(i % 2 == 0, 1193);
  tone.Set(true, 2711);
  {
    std::lock_guard<std::mutex> lock(fake.m);
    fake.holdOpen = false;
  }
  fake.cv.notify_all();
  // Once open it plays the state as it is now, not the ones it missed.
  ASSERT_TRUE(Await([&] { return fake.written.size() >= 480; }));
  std::lock_guard<std::mutex> lock(fake.m);
  std::vector<int16_t> s(fake.written.begin(), fake.written.begin() + 480);
  for (size_t run : Runs(s)) EXPECT_TRUE(run == 54 || run == 55) << run;
}

TEST_F(AlsaToneThreadTest, ABrokenDeviceIsClosedAndNeverReopened) {
  // Recovery that fails at once, and recovery that "works" but the writes keep failing.
  for (bool recoverFails : {true, false}) {
    fake.recoverFails = recoverFails;
    fake.writeError = -EIO;
    fake.opens = fake.closes = 0;
    host::AlsaTone tone(FakeLoad, "default");
    tone.Set(true, 1193);
    AwaitSilenced(tone);
    tone.Set(false, 1193);
    tone.Set(true, 1193);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::lock_guard<std::mutex> lock(fake.m);
    EXPECT_EQ(fake.opens, 1) << recoverFails;
    EXPECT_EQ(fake.closes, 1) << recoverFails;
  }
}

TEST_F(AlsaToneThreadTest, RealLibraryWithAMissingDeviceStaysSilent) {
  // Whether or not this machine has libasound.so.2, a device that does not exist ends
  // in silence, with nothing printed.
  testing::internal::CaptureStderr();
  {
    host::AlsaTone tone(host::LoadAlsaLibrary, "zq5270_no_such_device");
    tone.Set(true, 1193);
    AwaitSilenced(tone);
    tone.Set(false, 1193);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
