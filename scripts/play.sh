#!/usr/bin/env bash
# Installs what is missing, builds, plays: a window when a display is there,
# otherwise a headless autopilot run that prints its progress.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
"$root/scripts/build.sh" release -DFP_TESTS=OFF
bin="$root/build/release/floatpark"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin" "$@"
fi
echo "No display found: running the autopilot headless for 10 minutes of game time."
exec "$bin" --headless --autopilot --seconds 600 --progress "$@"
