// Files programs sharing the data folder keep from each other, as SHARE lets a DOS
// program hold the file it works on: the host decides how (locks between processes).
#pragma once
#include <string>

namespace pc {

struct Holding {
  enum class State {
    Held,     // held by this program now (or a file the host does not share)
    Busy,     // another program holds it: text names it, "zq5270 (pid 1234)"
    Refused,  // it cannot be held at all: text says why
  };
  State state = State::Held;
  std::string text;
};

class FileSharing {
 public:
  virtual ~FileSharing() = default;
  // Holds the file at hostPath for this program, giving back the one held before.
  virtual Holding Hold(const std::string& hostPath) = 0;
  // Gives back the file held, if any.
  virtual void Release() = 0;
};

// nullptr: nothing is shared. Survives power-on: the host binds it once.
void BindFileSharing(FileSharing* sharing);

}  // namespace pc
