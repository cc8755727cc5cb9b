#!/usr/bin/env bash
# Sets up, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh --tests
./scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --no-tests=error --output-on-failure --parallel "$(nproc)" --timeout 300
