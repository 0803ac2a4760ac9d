#!/usr/bin/env bash
# The Windows install as a host uses it: for each preset named (win64,
# win32; built by its workflow first), installs build/PRESET into a
# temporary prefix, builds the outside C program against the installed CMake
# package (import library libtravex.dll.a) with the preset's toolchain, and
# runs it under Wine with the installed travex.dll beside it. (The prefix
# is a root for the toolchain, which looks for packages in the target's roots
# only.)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
here="$root/tests/package"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

quiet() { "$@" >"$work/log" 2>&1 || { cat "$work/log"; return 1; }; }

for preset in "$@"; do
  build="$root/build/$preset"
  toolchain=$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$build/CMakeCache.txt")
  case "$preset" in
    win64) loader=/usr/lib/wine/wine64 ;;
    win32) loader=/usr/lib/wine/wine ;;
    *) echo "check_windows.sh: unknown preset $preset (win64, win32)" >&2; exit 2 ;;
  esac
  echo "== $preset: install, build a program against the package, run it"
  prefix="$work/prefix-$preset"
  quiet cmake --install "$build" --prefix "$prefix"
  quiet cmake -S "$here" -B "$work/consumer-$preset" -G Ninja --toolchain "$toolchain" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_C_FLAGS="-Wall -Wextra -Werror"
  quiet cmake --build "$work/consumer-$preset"
  exe=$(find "$work/consumer-$preset" -name consumer.exe)
  cp "$prefix/bin/travex.dll" "$(dirname "$exe")/"
  "$root/cmake/wine-run.sh" "$build/wine-prefix" "$loader" "$exe"
done
echo "Windows package checks passed"
