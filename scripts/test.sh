#!/usr/bin/env bash
# Installs what is missing, builds, runs every test. --asan runs them under the sanitizers.
# The tests are switched on explicitly: play.sh configures the same build folder without them,
# and a run that finds no test fails rather than passing without testing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
flavour=release
[ "${1:-}" = "--asan" ] && flavour=asan
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$flavour" -DFP_TESTS=ON
cd "$root/build/$flavour"
jobs=$(nproc 2>/dev/null || echo 2)
export ASAN_OPTIONS=detect_leaks=0
ctest --output-on-failure --no-tests=error -j "$jobs"

# The web build is tested when it is there (scripts/web.sh makes it); CI has none.
if [ "$flavour" = release ] && [ -f "$root/build/web/CMakeCache.txt" ]; then
  echo "Web build found in build/web: rebuilding it and running the browser and node tests"
  "$root/scripts/web.sh" --build-only
  "$root/scripts/web/test.sh" "$root/build/release/floatpark"
else
  echo "Web tests skipped: no web build in build/web (scripts/web.sh builds it)"
fi
