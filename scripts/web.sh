#!/usr/bin/env bash
# Builds the game for the browser (WebAssembly + WebGL 2) and serves it on 127.0.0.1: open the
# printed address in a browser. The libraries are built once into a cache outside the work tree
# (scripts/web/deps.sh); later runs rebuild only what changed.
# Usage: scripts/web.sh [--build-only] [--port N]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
port=8080
serve=1
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) serve=0 ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    *) echo "web.sh: unknown option $1 (--build-only, --port N)" >&2; exit 2 ;;
  esac
  shift
done
case "$port" in ''|*[!0-9]*) echo "web.sh: --port takes a number, not '$port'" >&2; exit 2 ;; esac

prefix="$("$root/scripts/web/deps.sh" | tail -n 1)"
# emscripten's writable cache and the node modules its tools need, as the libraries were built.
# shellcheck source=/dev/null
. "$(dirname "$prefix")/env.sh"
build="$root/build/web"
emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DFP_WEB_PREFIX="$prefix" >/dev/null
jobs=$(nproc 2>/dev/null || echo 2)
cmake --build "$build" -j "$jobs"
echo "Built $build/site:"
for f in floatpark.wasm floatpark.js floatpark.data; do
  printf '  %-16s %6d KiB\n' "$f" $(( $(stat -c %s "$build/site/$f") / 1024 ))
done
[ $serve -eq 1 ] || exit 0
exec node "$root/web/serve.cjs" "$build/site" "$port"
