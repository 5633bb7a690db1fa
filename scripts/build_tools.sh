# shellcheck shell=bash disable=SC2154
# What scripts/demo and scripts/test share, sourced by both: Debian packages installed
# when missing, a build folder configured without a clash with an earlier configure,
# and commands run with their output kept out of sight unless they fail.
# Each script sets `me` (its name for messages) before sourcing this.

have() { command -v "$1" >/dev/null 2>&1; }

# Runs a command with its output in the log file $1; shows the log when it fails.
quietly() {
  local log=$1
  shift
  mkdir -p "$(dirname "$log")"
  "$@" >"$log" 2>&1 && return 0
  local status=$?
  echo "$me: failed: $*" >&2
  tail -n 200 "$log" >&2
  echo "$me: (the whole output is in $log)" >&2
  return "$status"
}

# Installs the Debian packages named, with apt-get (through sudo unless root).
install_pkgs() {
  [ $# -gt 0 ] || return 0
  echo "$me: installing $*"
  local sudo=()
  if [ "$(id -u)" != 0 ]; then
    have sudo || { echo "$me: installing $* needs root or sudo" >&2; exit 1; }
    sudo=(sudo)
  fi
  have apt-get || { echo "$me: no apt-get here: install $* by hand" >&2; exit 1; }
  local log
  log=$(mktemp "${TMPDIR:-/tmp}/zq5270-apt.XXXXXX")
  if ! quietly "$log" "${sudo[@]}" apt-get update -qq ||
     ! quietly "$log" "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
         apt-get install -y -qq "$@"; then
    echo "$me: could not install $*" >&2
    exit 1
  fi
  rm -f "$log"
}

# What building needs: CMake, a C++ compiler and Ninja.
build_tool_pkgs() {
  have cmake || echo cmake
  have g++ || echo g++
  have ninja || echo ninja-build
}

# Configures the build folder $1 with the CMake arguments that follow. A new folder
# gets Ninja when it is there; one configured before keeps its generator, since CMake
# refuses another in the same folder. The instrumented builds are off unless asked for
# after: a folder configured by hand with a sanitizer would otherwise keep it.
configure() {
  local dir=$1
  shift
  local generator=()
  [ -f "$dir/CMakeCache.txt" ] || { have ninja && generator=(-G Ninja); }
  cmake -S . -B "$dir" "${generator[@]}" -DZQ_SANITIZE=OFF -DZQ_TSAN=OFF -DZQ_FUZZ=OFF "$@"
}
