#!/usr/bin/env bash
# Starts the game from the build tree on the bundled content:
#   bash scripts/play.sh [BUILD_DIR] [korvane options...]
# With no display (and no SDL_VIDEODRIVER chosen) it runs headless and says so. Such a run always
# ends: it is 600 frames unless the options give --frames, and it prints the scene trace (added
# when the options lack --trace), since nothing else would show what is happening.
set -euo pipefail
build=${1:-build}
if [ $# -gt 0 ]; then shift; fi
game="$build/Host/Desktop/korvane"
if [ ! -x "$game" ]; then
  echo "the game program was not built ($game)" >&2
  exit 1
fi
args=("$@")

# True when the options name $1, as "--name value" or "--name=value".
given() {
  local a
  for a in "${args[@]}"; do
    if [ "$a" = "$1" ] || [[ "$a" == "$1="* ]]; then return 0; fi
  done
  return 1
}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  given --frames || args+=(--frames 600)
  given --trace || args+=(--trace)
  echo "no display: running headless (${args[*]}); use xvfb-run or a desktop for a window"
  exec "$game" --headless "${args[@]}"
fi
exec "$game" "${args[@]}"
