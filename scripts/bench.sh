#!/usr/bin/env bash
# Builds and runs every benchmark on one core. Extra arguments go to each benchmark program
# (for example --benchmark_filter=Sort).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh
pin=()
command -v taskset >/dev/null && pin=(taskset -c 0)
for program in build/bench/bench_*; do
  [ -x "$program" ] || continue
  echo "== ${program##*/}"
  "${pin[@]}" "$program" --benchmark_min_time=0.2 "$@"
done
