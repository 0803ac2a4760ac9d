#!/usr/bin/env bash
# Checks that no function in src/ is over 60 lines or of cognitive
# complexity over 25 (clang-tidy, tools/function_size.clang-tidy).
#
#   tools/check_functions.sh [BUILD_DIR...]
#
# Each source is read with its flags from the compile commands of a build
# folder (default: build/default, and build/aarch64 where it is there, for
# the ARM sources); the headers and .inc files of src/ are read where the
# sources include them. Every source of src/ must be in one of the folders'
# compile commands, so that none goes unchecked.
set -euo pipefail
cd "$(dirname "$0")/.."

tidy=$(command -v clang-tidy-14 || command -v clang-tidy || true)
if [ -z "$tidy" ]; then
  echo "check_functions.sh: clang-tidy not found (tools/deps.sh ci installs it)" >&2
  exit 1
fi
if [ $# -eq 0 ]; then
  set -- build/default
  [ -f build/aarch64/compile_commands.json ] && set -- "$@" build/aarch64
fi

checked=$(mktemp)
trap 'rm -f "$checked"' EXIT
status=0
for dir in "$@"; do
  db="$dir/compile_commands.json"
  if [ ! -f "$db" ]; then
    echo "check_functions.sh: $db missing (configure $dir first)" >&2
    exit 1
  fi
  files=$(grep -o '"file": "[^"]*"' "$db" | sed 's/"file": "\(.*\)"/\1/' |
          grep "^$PWD/src/" | sort -u || true)
  [ -n "$files" ] || continue
  printf '%s\n' "$files" >>"$checked"
  set +e
  printf '%s\n' "$files" | xargs -P "$(nproc)" -n 4 "$tidy" -p "$dir" --quiet \
    --config-file=tools/function_size.clang-tidy 2>&1 |
    grep -v -E "(warning|error)s? generated|^Suppressed|^Use -header-filter"
  [ "${PIPESTATUS[1]}" -eq 0 ] || status=1
  set -e
done

missing=$(find "$PWD/src" -name '*.cpp' | sort | comm -23 - <(sort -u "$checked"))
if [ -n "$missing" ]; then
  echo "check_functions.sh: not in any build folder's compile commands:" >&2
  printf '  %s\n' $missing >&2
  status=1
fi
if [ "$status" -ne 0 ]; then
  echo "check_functions.sh: functions over 60 lines or cognitive complexity 25 (above)" >&2
fi
exit "$status"
