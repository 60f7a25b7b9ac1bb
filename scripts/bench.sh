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
# The autopilot's speed under node beside the native one, when the web build is there.
if [ -f "$root/build/web/node/floatpark_node.js" ]; then
  echo "== web_speed"
  "$root/bench/web_speed.sh"
fi
