// The few entry points of ALSA's libasound.so.2 the tone player needs, found at run
// time so that a machine without the library simply stays silent. The types are
// declared here: no development headers are needed to build.
#pragma once

namespace host {

struct AlsaPcm;  // snd_pcm_t, opaque

constexpr int kAlsaStreamPlayback = 0;       // SND_PCM_STREAM_PLAYBACK
constexpr int kAlsaNonBlock = 1;             // SND_PCM_NONBLOCK
constexpr int kAlsaFormatS16Le = 2;          // SND_PCM_FORMAT_S16_LE
constexpr int kAlsaFormatS16Be = 3;          // SND_PCM_FORMAT_S16_BE
constexpr int kAlsaAccessRwInterleaved = 3;  // SND_PCM_ACCESS_RW_INTERLEAVED

struct AlsaLibrary {
  int (*open)(AlsaPcm** pcm, const char* name, int stream, int mode) = nullptr;
  int (*setParams)(AlsaPcm* pcm, int format, int access, unsigned channels, unsigned rate,
                   int softResample, unsigned latencyUs) = nullptr;
  long (*writei)(AlsaPcm* pcm, const void* buffer, unsigned long frames) = nullptr;
  int (*prepare)(AlsaPcm* pcm) = nullptr;
  int (*drop)(AlsaPcm* pcm) = nullptr;
  int (*recover)(AlsaPcm* pcm, int err, int silent) = nullptr;
  int (*close)(AlsaPcm* pcm) = nullptr;
};

// Fills `lib` from the system's libasound.so.2 and stops the library printing its
// errors (they would land on our screen). False when the library or an entry point is
// missing.
bool LoadAlsaLibrary(AlsaLibrary* lib);

}  // namespace host
