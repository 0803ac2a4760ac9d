#!/usr/bin/env bash
# The Debian packages each use of this tree needs, installed when missing.
#
#   tools/deps.sh PURPOSE...          install what the purposes need and lacks
#   tools/deps.sh --list PURPOSE...   print the packages, one a line
#
# Purposes:
#   build   the library and the examples: a C++17 compiler, CMake and Ninja
#   tool    the command-line tool (and so the demo)
#   test    the tests and the benchmarks
#   ci      what only CI checks need: libyuv's headers (the coexistence
#           test), pkg-config (the package checks), ffmpeg (the tool's
#           interoperation tests, which skip without it) and clang-tidy
#           (the function size check)
#   arm     the 64-bit ARM cross build and qemu to run its tests
#   windows the Windows cross builds (MinGW-w64, 64 and 32 bits) and Wine
#           to run their tests (32-bit Wine is Debian's i386 architecture,
#           added to dpkg when missing)
#   cross   the 32-bit x86 and the big-endian s390x Linux cross builds, and
#           qemu for s390x (32-bit x86 programs run natively)
#   peers   the libraries the peer benchmark (bench/peer_bench) compares
#           with; the tests never use them
#   fuzz    clang with libFuzzer and the sanitizer runtimes, for the fuzz
#           target and the ThreadSanitizer build
#   gst     GStreamer's development files, tools and plugins, for the
#           GStreamer element and its tests (-bad for y4mdec)
#
# Nothing is done when everything is there. Otherwise apt-get update runs
# once and apt-get install takes the missing packages, through sudo when not
# root. Without dpkg (not Debian) the packages are named and nothing is
# installed.
set -euo pipefail

packages_for() {
  case "$1" in
    build) echo cmake ninja-build g++ ;;
    tool) echo libcli11-dev libpng-dev ;;
    test) echo libgtest-dev libgmock-dev libbenchmark-dev valgrind binutils ;;
    ci) echo libyuv-dev pkg-config ffmpeg clang-tidy ;;
    arm) echo g++-aarch64-linux-gnu qemu-user libgtest-dev ;;
    windows) echo g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix libgtest-dev wine64 wine32:i386 ;;
    cross) echo g++-i686-linux-gnu g++-s390x-linux-gnu qemu-user libgtest-dev ;;
    peers) echo pkg-config libyuv-dev libswscale-dev libopencv-imgproc-dev libzimg-dev ;;
    fuzz) echo clang libclang-rt-14-dev libtsan2 ;;
    gst)
      echo pkg-config libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev gstreamer1.0-tools \
        gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
      ;;
    *)
      echo "deps.sh: unknown purpose '$1' (build, tool, test, ci, arm, windows, cross, peers, fuzz or gst)" >&2
      return 1
      ;;
  esac
}

list=0
if [ "${1:-}" = "--list" ]; then
  list=1
  shift
fi
if [ $# -eq 0 ]; then
  echo "usage: tools/deps.sh [--list] build|tool|test|ci|arm|windows|cross|peers|fuzz|gst..." >&2
  exit 2
fi

wanted=()
for purpose in "$@"; do
  names=$(packages_for "$purpose")
  read -r -a p <<<"$names"
  wanted+=("${p[@]}")
done
if [ $list -eq 1 ]; then
  printf '%s\n' "${wanted[@]}"
  exit 0
fi

if ! command -v dpkg-query >/dev/null; then
  echo "deps.sh: cannot check packages here; this needs: ${wanted[*]}" >&2
  exit 0
fi
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "deps.sh: missing ${missing[*]}; install them as root (sudo is not available)" >&2
    exit 1
  fi
  sudo=(sudo)
fi
echo "deps.sh: installing ${missing[*]}" >&2
# Packages of another architecture (wine32:i386) need it known to dpkg.
for p in "${missing[@]}"; do
  case "$p" in
    *:*)
      arch=${p#*:}
      if [ "$arch" != "$(dpkg --print-architecture)" ] &&
        ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
        "${sudo[@]}" dpkg --add-architecture "$arch"
      fi
      ;;
  esac
done
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
