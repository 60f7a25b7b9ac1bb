#!/usr/bin/env bash
# The web build's tests: the node build against the native one (same seed, same state dump and
# event log, byte for byte), then the page in the machine's own headless Chromium.
# Usage: scripts/web/test.sh [native floatpark] (default build/release/floatpark)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cache="${FP_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/floatpark-web}"
native="${1:-$root/build/release/floatpark}"
node_game="$root/build/web/node/floatpark_node.js"
site="$root/build/web/site"
for f in "$native" "$node_game" "$site/floatpark.js"; do
  [ -e "$f" ] || { echo "web tests: $f is missing (scripts/web.sh builds the web build)" >&2; exit 1; }
done
sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
# What is missing by the command it gives: node and npm may come from elsewhere than Debian.
need=()
command -v node >/dev/null || need+=(nodejs)
command -v npm >/dev/null || need+=(npm)
command -v chromium-headless-shell >/dev/null || command -v chromium >/dev/null || need+=(chromium-headless-shell)
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing: ${need[*]}"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

# ---- node against native -----------------------------------------------------------------------
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
run=(--headless --autopilot --seconds 600 --seed 7 --now 2026-06-01T09:00:00Z)
"$native" "${run[@]}" --data-dir "$work/native" --dump-state "$work/native/state.json" >"$work/native.out" 2>&1
node "$node_game" "${run[@]}" --data-dir "$work/node" --dump-state "$work/node/state.json" >"$work/node.out" 2>&1
status=0
for f in state.json events.jsonl; do
  if cmp -s "$work/native/$f" "$work/node/$f"; then
    echo "web test: node and native give the same $f ($(wc -c <"$work/node/$f") bytes, 600 s of autopilot)"
  else
    echo "web test FAILED: node and native differ in $f:" >&2
    diff <(head -c 200000 "$work/native/$f") <(head -c 200000 "$work/node/$f") | head -20 >&2 || true
    status=1
  fi
done

# ---- the page in a browser -------------------------------------------------------------------------
npm_dir="$cache/npm"
if ! cmp -s "$root/tests/web/package-lock.json" "$npm_dir/package-lock.json" 2>/dev/null ||
   [ ! -d "$npm_dir/node_modules/playwright-core" ]; then
  mkdir -p "$npm_dir"
  cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$npm_dir/"
  # The browser is the machine's own; playwright-core never downloads one.
  (cd "$npm_dir" && npm ci --no-audit --no-fund --silent)
fi
export FP_PLAYWRIGHT="$npm_dir/node_modules/playwright-core"
export FP_SITE="$site"
node --test "$root/tests/web/browser_test.cjs" || status=1
exit $status
