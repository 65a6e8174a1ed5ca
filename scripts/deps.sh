#!/usr/bin/env bash
# Installs the Debian packages Korvane needs:
#   bash scripts/deps.sh play   what building and playing the game needs (the program, its tools
#                               and its generated content)
#   bash scripts/deps.sh all    that and what the tests, benchmarks, sanitizer and fuzz builds need
# Idempotent: does nothing when everything is present; refreshes the package lists only when
# something is missing.
set -euo pipefail

play_packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libgles-dev libegl-dev libgl1-mesa-dri
  libpugixml-dev libcurl4-openssl-dev zlib1g-dev libminizip-dev nlohmann-json3-dev
  sox libsox-fmt-mp3 lame
)
test_packages=(
  ninja-build python3 clang-format
  libgtest-dev libgmock-dev libbenchmark-dev libssl-dev
  clang libclang-rt-14-dev
  xvfb xauth nginx default-jdk-headless
  fonts-dejavu-core fonts-comfortaa
  tiled
)

case "${1:-}" in
  play) packages=("${play_packages[@]}") ;;
  all) packages=("${play_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: deps.sh play|all" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
