#!/usr/bin/env bash
# Installs what the tests need and is missing (tools/deps.sh), then
# configures, builds and runs every test in build/default.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/deps.sh build tool test gst
cmake --workflow --preset test
