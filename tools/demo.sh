#!/usr/bin/env bash
# Installs what the library and its tool need and is missing
# (tools/deps.sh), builds them in build/demo-build without tests or
# benchmarks, and runs the demo: the built-in test card through every kind
# of call, written as a contact sheet into build/demo (or the folder given
# as the argument).
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/deps.sh build tool
cmake --preset demo >/dev/null
cmake --build --preset demo
build/demo-build/tools/travex demo "${1:-build/demo}"
