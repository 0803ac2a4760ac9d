#!/usr/bin/env bash
# Installs travex into a temporary prefix, shared (with the tool) and then
# static, and builds an outside C program against each install through the
# CMake package and through pkg-config; then builds it with travex as a
# subproject. Each program must run and convert correctly.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
here="$root/tests/package"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 4 ] && jobs=4

step() { echo "== $*"; }
quiet() { "$@" >"$work/log" 2>&1 || { cat "$work/log"; return 1; }; }

for kind in shared static; do
  shared=ON tool=ON
  [ "$kind" = static ] && shared=OFF tool=OFF
  prefix="$work/prefix-$kind"
  step "install the $kind library"
  quiet cmake -S "$root" -B "$work/build-$kind" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=$shared -DTRAVEX_WERROR=ON -DTRAVEX_TESTS=OFF -DTRAVEX_BENCH=OFF \
    -DTRAVEX_TOOL=$tool -DTRAVEX_EXAMPLES=OFF
  quiet cmake --build "$work/build-$kind" -j "$jobs"
  quiet cmake --install "$work/build-$kind" --prefix "$prefix"
  libdir=$(dirname "$(find "$prefix" -name travex.pc)")/..

  if [ "$tool" = ON ]; then
    step "the installed tool finds the installed library"
    "$prefix/bin/travex" --version
  fi

  if [ "$kind" = static ]; then
    step "the static library shows its three entries only"
    globals=$(nm -g --defined-only "$libdir/libtravex.a" | awk 'NF == 3 { print $3 }' | sort | tr '\n' ' ')
    if [ "$globals" != "Travex Travex_BGRA_FourCC Travex_FourCC_BGRA " ]; then
      echo "libtravex.a defines: $globals"
      exit 1
    fi
  fi

  step "$kind, CMake package"
  quiet cmake -S "$here" -B "$work/cmake-$kind" "${generator[@]}" -DCMAKE_PREFIX_PATH="$prefix"
  quiet cmake --build "$work/cmake-$kind"
  LD_LIBRARY_PATH="$libdir" "$work/cmake-$kind/consumer"

  step "$kind, pkg-config"
  export PKG_CONFIG_PATH="$libdir/pkgconfig"
  static=()
  [ "$kind" = static ] && static=(--static)
  # shellcheck disable=SC2046
  cc -std=c99 -Wall -Wextra -Werror "$here/consumer.c" -o "$work/pc-$kind" \
    $(pkg-config --cflags --libs "${static[@]}" travex)
  LD_LIBRARY_PATH="$libdir" "$work/pc-$kind"
  unset PKG_CONFIG_PATH
done

step "subproject"
quiet cmake -S "$here" -B "$work/subproject" "${generator[@]}" -DTRAVEX_SOURCE_DIR="$root"
quiet cmake --build "$work/subproject" -j "$jobs"
"$work/subproject/consumer"
echo "package checks passed"
