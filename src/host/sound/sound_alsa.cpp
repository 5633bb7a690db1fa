#include "host/sound/sound_alsa.h"

#include <pthread.h>
#include <signal.h>

#include <bit>
#include <cerrno>
#include <chrono>
#include <system_error>
#include <vector>

#include "host/sound/square_wave.h"

namespace host {

AlsaTone::AlsaTone(Loader loader, std::string device)
    : loader_(loader), device_(std::move(device)) {}

AlsaTone::~AlsaTone() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.fetch_or(kStop);
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void AlsaTone::Set(bool on, uint16_t divisor) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.store(divisor | (on ? kOn : 0));
    if (on && !started_ && !silenced_.load()) {
      started_ = true;
      // Signals stay with the program's own thread, as they were before there was a
      // player; only faults of the player itself reach it.
      sigset_t all, old;
      sigfillset(&all);
      for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS}) sigdelset(&all, sig);
      pthread_sigmask(SIG_SETMASK, &all, &old);
      try {
        thread_ = std::thread(&AlsaTone::Run, this);
      } catch (const std::system_error&) {
        silenced_.store(true);
      }
      pthread_sigmask(SIG_SETMASK, &old, nullptr);
    }
  }
  changed_.notify_all();
}

uint32_t AlsaTone::WaitChange(uint32_t seen, int ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto differs = [&] { return state_.load() != seen; };
  if (ms < 0) {
    changed_.wait(lock, differs);
  } else {
    changed_.wait_for(lock, std::chrono::milliseconds(ms), differs);
  }
  return state_.load();
}

void AlsaTone::Run() {
  if (Open()) {
    Play();
    lib_.drop(pcm_);
    lib_.close(pcm_);
    pcm_ = nullptr;
  }
  silenced_.store(true);
}

bool AlsaTone::Open() {
  if (!loader_(&lib_)) return false;
  // Non-blocking: a device another program holds must not keep us waiting.
  if (lib_.open(&pcm_, device_.c_str(), kAlsaStreamPlayback, kAlsaNonBlock) < 0) {
    pcm_ = nullptr;
    return false;
  }
  int format = std::endian::native == std::endian::big ? kAlsaFormatS16Be : kAlsaFormatS16Le;
  if (lib_.setParams(pcm_, format, kAlsaAccessRwInterleaved, 1, kRate, 1, kLatencyUs) < 0) {
    lib_.close(pcm_);
    pcm_ = nullptr;
    return false;
  }
  return true;
}

void AlsaTone::Play() {
  SquareWave wave(kRate, kAmplitude);
  std::vector<int16_t> period(kPeriodFrames);
  size_t done = period.size();  // frames of `period` already written
  bool playing = false;
  int failures = 0;  // in a row: a device that keeps failing is given up
  uint32_t state = state_.load();
  while (!(state & kStop)) {
    uint16_t divisor = uint16_t(state);
    if (!(state & kOn) || !SquareWave::Audible(divisor)) {
      if (playing) lib_.drop(pcm_);  // cut the tone now, not after what is queued
      playing = false;
      state = WaitChange(state, -1);
      continue;
    }
    if (!playing) {
      if (lib_.prepare(pcm_) < 0) return;
      wave.Restart();
      done = period.size();
      playing = true;
    }
    wave.SetDivisor(divisor);
    if (done == period.size()) {
      wave.Fill(period.data(), period.size());
      done = 0;
    }
    long n = lib_.writei(pcm_, period.data() + done, period.size() - done);
    if (n >= 0) {
      failures = 0;
      done += size_t(n);
      if (n == 0) state = WaitChange(state, 5);
    } else if (n == -EAGAIN) {
      state = WaitChange(state, 5);  // the queue is full: a period plays out meanwhile
      continue;
    } else if (lib_.recover(pcm_, int(n), 1) < 0 || ++failures > kMaxFailures) {
      return;  // the device broke: silence for the rest of the run
    }
    state = state_.load();
  }
}

void SoundCardSpeaker(bool on, uint16_t divisor) {
  static AlsaTone tone;
  tone.Set(on, divisor);
}

}  // namespace host
