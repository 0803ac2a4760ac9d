#!/usr/bin/env bash
# Builds the library and its tool, then runs the demo: a synthetic test
# picture scaled and converted a few ways, written as PPM pictures into
# build/demo (or the folder given as the first argument).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build build/default --target travex_cli
build/default/tools/travex demo --out "${1:-build/demo}"
