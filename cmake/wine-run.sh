#!/bin/sh
# Runs a Windows program under Wine without a display: wine-run.sh PREFIX
# LOADER PROGRAM [ARGUMENTS...]. PREFIX is made on first use (under a lock,
# as tests start in parallel), Wine's own messages are off, and the
# program's exit status is Wine's.
set -eu
prefix=$1
loader=$2
shift 2
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
if [ ! -f "$prefix/.made" ]; then
  mkdir -p "$(dirname "$prefix")"
  flock "$prefix.lock" sh -c \
    '[ -f "$1/.made" ] || { "$2" wineboot --init >/dev/null 2>&1 && touch "$1/.made"; }' \
    sh "$prefix" "$loader"
fi
exec "$loader" "$@"
