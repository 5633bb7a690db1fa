/*
 * Looks up the sound library's functions by name at run time and hands the caller a table of
 * pointers only when every lookup succeeds.
 */
#include "host/sound/alsa_library.h"

#include <dlfcn.h>

namespace host {

namespace {
// snd_lib_error_handler_t
using ErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                              const char* fmt, ...);

void IgnoreError(const char*, int, const char*, int, const char*, ...) {}

// Nothing checks Fn against the real function, so the pointer types declared in AlsaLibrary must
// match the library's own signatures.
template <typename Fn>
bool Find(void* handle, const char* name, Fn* fn) {
  *fn = reinterpret_cast<Fn>(dlsym(handle, name));
  return *fn != nullptr;
}
}  // namespace

bool LoadAlsaLibrary(AlsaLibrary* lib) {
  // Kept loaded for the rest of the run: its plugins may leave threads and handlers.
  static void* handle = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  // The static handle is set once, so a failed load is remembered and later calls fail without
  // trying again.
  if (handle == nullptr) return false;
  AlsaLibrary found;
  int (*setErrorHandler)(ErrorHandler) = nullptr;
  // Collected in a local first, so a missing symbol leaves the caller's table untouched.
  if (!Find(handle, "snd_pcm_open", &found.open) ||
      !Find(handle, "snd_pcm_set_params", &found.setParams) ||
      !Find(handle, "snd_pcm_writei", &found.writei) ||
      !Find(handle, "snd_pcm_prepare", &found.prepare) ||
      !Find(handle, "snd_pcm_drop", &found.drop) ||
      !Find(handle, "snd_pcm_recover", &found.recover) ||
      !Find(handle, "snd_pcm_close", &found.close) ||
      !Find(handle, "snd_lib_error_set_handler", &setErrorHandler)) {
    return false;
  }
  setErrorHandler(IgnoreError);
  *lib = found;
  return true;
}

}  // namespace host
