#!/usr/bin/env bash
# Installs every Debian package Korvane needs to build, test and play.
# Idempotent: does nothing when everything is present; refreshes the package lists only when
# something is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build python3
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libgles-dev libegl-dev libgl1-mesa-dri
  libpugixml-dev libcurl4-openssl-dev zlib1g-dev libminizip-dev
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libssl-dev
  clang libclang-rt-14-dev
  xvfb xauth nginx default-jdk-headless
  sox libsox-fmt-mp3 lame
  fonts-dejavu-core fonts-comfortaa
  tiled
)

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
