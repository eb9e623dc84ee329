#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need; skips what is already there.
set -euo pipefail
packages=(
  build-essential cmake pkg-config ninja-build clang libclang-rt-14-dev
  libsdl2-dev libsdl2-mixer-dev libstb-dev fonts-dejavu-core
  libfluidsynth-dev timgm6mb-soundfont libasound2-dev
  libcups2-dev libcairo2-dev librsvg2-dev cups-daemon cups-client
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool imagemagick poppler-utils x11-utils libx11-dev python3
  libopencv-imgproc-dev libgdk-pixbuf-2.0-dev
  sway grim wtype libwayland-dev libegl1 libegl-mesa0 libgl1 libgles2 libgl1-mesa-dri desktop-file-utils libxtst-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
