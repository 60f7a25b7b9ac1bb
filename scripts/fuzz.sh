#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (own build folder, build/fuzz-clang) and runs each for
# SECONDS (default 60), all at once. Findings land in fuzz/findings/<target>/ (crash-*, leak-*,
# timeout-*); copy each into fuzz/regressions/<target>/ once mended, where the normal tests replay it.
# New inputs that reach further go to fuzz/work/<target>/ (seeded from fuzz/corpus/<target>/).
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shift || true
build="$root/build/fuzz-clang"
all=(save_file scene prefab upgrade_table customer_tables gift_data input_timeline prefs_values)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")

command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ is needed (apt-get install clang)" >&2; exit 2; }
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFP_FUZZ=ON \
  -DFP_TESTS=OFF -DFP_DESKTOP=OFF -DFP_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target $(printf 'fuzz_%s ' "${targets[@]}") >/dev/null

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$root/fuzz/work/$t" "$root/fuzz/findings/$t"
  # Readers print a warning for every bad value they meet; the log keeps libFuzzer's own lines.
  "$build/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=$([ "$t" = scene ] && echo 400000 || echo 65536) \
    -artifact_prefix="$root/fuzz/findings/$t/" -print_final_stats=1 \
    "$root/fuzz/work/$t" "$root/fuzz/corpus/$t" >"$build/$t.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || status=1
  t="${targets[$i]}"
  stats=$(grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$build/$t.log" | sed 's/^stat:://' | tr '\n' ' ')
  found=$(find "$root/fuzz/findings/$t" -type f | wc -l)
  echo "$t: ${stats}findings: $found  (log $build/$t.log)"
done
exit $status
