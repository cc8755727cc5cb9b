#!/usr/bin/env bash
# Sets up, builds and runs every test. With --sanitize, the same in build-sanitize/ with the address and
# undefined-behaviour sanitizers (slower; leaks of the font and container libraries' caches are suppressed
# by cmake/lsan.supp).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh --tests
folder=build
if [ "${1:-}" = "--sanitize" ]; then
  folder=build-sanitize
  ./scripts/build.sh --folder "$folder" -DLEXIFORGE_SANITIZE=ON
else
  ./scripts/build.sh
fi
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$folder" --no-tests=error --output-on-failure --parallel "$(nproc)" --timeout 300
