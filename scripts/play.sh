#!/usr/bin/env bash
# Starts the game from the build tree on the bundled content. With no display it runs headless
# for a few seconds and says so.
set -euo pipefail
build=${1:-build}
game="$build/Host/Desktop/korvane"
if [ ! -x "$game" ]; then
  echo "the game program was not built ($game)" >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "no display: running headless for 600 frames (use xvfb-run or a desktop for a window)"
  exec "$game" --headless --frames 600 --trace
fi
exec "$game"
