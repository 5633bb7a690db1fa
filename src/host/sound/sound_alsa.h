// The speaker's tones through the sound card (ALSA's "default" device), for hosts
// where the Linux console's own speaker is not there. The program never waits on
// audio: it only sets the wanted state; a small thread of the player's own opens the
// device at the first tone and keeps it fed in short periods, so a tone starts and
// stops within a few milliseconds. Any failure (no library, no device, a device that
// breaks) means silence for the rest of the run, never a retry.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "host/sound/alsa_library.h"

namespace host {

class AlsaTone {
 public:
  using Loader = bool (*)(AlsaLibrary*);
  static constexpr uint32_t kRate = 48000;
  static constexpr uint32_t kPeriodFrames = kRate / 100;  // 10 ms
  static constexpr unsigned kLatencyUs = 30000;           // a few periods queued
  static constexpr int16_t kAmplitude = 8000;
  static constexpr int kMaxFailures = 8;

  explicit AlsaTone(Loader loader = LoadAlsaLibrary, std::string device = "default");
  ~AlsaTone();
  AlsaTone(const AlsaTone&) = delete;
  AlsaTone& operator=(const AlsaTone&) = delete;

  // The speaker's new state. Never blocks on the device.
  void Set(bool on, uint16_t divisor);

  // The player gave up (or never could play): every tone is silent from now on.
  bool silenced() const { return silenced_.load(); }

 private:
  static constexpr uint32_t kOn = 1u << 16;
  static constexpr uint32_t kStop = 1u << 17;

  void Run();
  bool Open();
  void Play();
  // Waits until the state differs from `seen`, or `ms` pass (never, if ms < 0).
  uint32_t WaitChange(uint32_t seen, int ms);

  Loader loader_;
  std::string device_;
  AlsaLibrary lib_;
  AlsaPcm* pcm_ = nullptr;

  std::atomic<uint32_t> state_{0};  // divisor | kOn | kStop
  std::atomic<bool> silenced_{false};
  std::mutex mutex_;
  std::condition_variable changed_;
  bool started_ = false;
  std::thread thread_;
};

// The terminal host's sound card speaker: one player for the run, made at the first
// call, its device opened at the first tone.
void SoundCardSpeaker(bool on, uint16_t divisor);

}  // namespace host
