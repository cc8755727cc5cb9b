#!/usr/bin/env bash
# Configures and builds everything into build/ (or the folder given with --folder); further arguments go
# to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=build
if [ "${1:-}" = "--folder" ]; then
  folder="$2"
  shift 2
fi
cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLEXIFORGE_WERROR="${LEXIFORGE_WERROR:-OFF}" "$@"
cmake --build "$folder" --parallel "$(nproc)"
