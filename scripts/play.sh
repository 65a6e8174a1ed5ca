#!/usr/bin/env bash
# Starts the game from the build tree on the bundled content:
#   bash scripts/play.sh [BUILD_DIR] [korvane options...]
# With no display (and no SDL_VIDEODRIVER chosen) it runs headless and says so; without options
# that run is 600 frames with the scene trace.
set -euo pipefail
build=${1:-build}
if [ $# -gt 0 ]; then shift; fi
game="$build/Host/Desktop/korvane"
if [ ! -x "$game" ]; then
  echo "the game program was not built ($game)" >&2
  exit 1
fi
args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  if [ ${#args[@]} -eq 0 ]; then args=(--frames 600 --trace); fi
  echo "no display: running headless (${args[*]}); use xvfb-run or a desktop for a window"
  exec "$game" --headless "${args[@]}"
fi
exec "$game" "${args[@]}"
