#!/usr/bin/env bash
# Installs the Debian packages the Windows build and its Wine tests need, beside the Linux ones
# (the resource generator runs natively): the MinGW-w64 compilers for 64-bit and 32-bit Windows,
# NSIS, Wine with its 32-bit half (the 32-bit program and a 32-bit Windows prefix are tested too),
# Xvfb and the GoogleTest sources the Windows unit tests are built from. Skips what is already there.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bash "$here/install-deps.sh"
packages=(
  g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
  g++-mingw-w64-i686-posix mingw-w64-i686-dev nsis
  wine wine64 wine32:i386 xvfb xauth imagemagick googletest
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# Wine's 32-bit half comes from the i386 architecture: added once, where the machine lacks it.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "Adding the i386 architecture (for wine32)"
  $sudo dpkg --add-architecture i386
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get -o DPkg::Lock::Timeout=900 update -qq
$sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
