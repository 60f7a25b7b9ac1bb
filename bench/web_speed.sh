#!/usr/bin/env bash
# Game seconds per wall second of the autopilot, native and under node, in one run (the same
# seed and game time, one after the other, so both see the same machine).
# Usage: bench/web_speed.sh [game seconds] (default 600)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-600}"
native="$root/build/release/floatpark"
node_game="$root/build/web/node/floatpark_node.js"
for f in "$native" "$node_game"; do
  [ -e "$f" ] || { echo "$f is missing: scripts/build.sh release and scripts/web.sh build it" >&2; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
run=(--headless --autopilot --seconds "$seconds" --seed 1 --now 2026-06-01T09:00:00Z)
wall() {  # prints the wall seconds of one run of "$@"
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}
printf '%-8s %12s %12s %16s\n' build "game s" "wall s" "game s / wall s"
for build in native node; do
  best=""
  for attempt in 1 2 3; do
    rm -rf "$work/$build"
    if [ $build = native ]; then
      t=$(wall "$native" "${run[@]}" --data-dir "$work/$build")
    else
      t=$(wall node "$node_game" "${run[@]}" --data-dir "$work/$build")
    fi
    if [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
  done
  printf '%-8s %12s %12.3f %16.0f\n' $build "$seconds" "$best" "$(awk -v s="$seconds" -v b="$best" 'BEGIN { print s / b }')"
done
echo "(best of 3 wall-clock runs each; node includes its start-up and the wasm compile)"
