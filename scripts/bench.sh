#!/usr/bin/env bash
# Builds and runs the benchmarks (never part of the tests: these machines are shared and noisy).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
"$root/scripts/build.sh" release -DFP_BENCH=ON
for b in "$root"/build/release/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" "$@"
done
