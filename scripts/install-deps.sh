#!/usr/bin/env bash
# Installs the Debian packages one use of the checkout needs; skips what is already there.
#   scripts/install-deps.sh [run|test|bench|deb]...     (default: run)
#   run    building and running the program: the compiler, CMake and the product's libraries
#          (and gettext, whose msgfmt compiles the language catalogues)
#   test   the tests on top: GoogleTest, the real-window tools, sanitizers and fuzzing, a CUPS server,
#          strace (a scenario holds the running copy's flush with its fault injection), the locale
#          sources (the language scenarios make German, Polish ... locales of their own)
#   bench  the benchmarks on top of the tests: Google Benchmark and the comparison libraries
#   deb    making and checking the Debian package
set -euo pipefail
run=(
  build-essential cmake pkg-config ninja-build
  libsdl2-dev libsdl2-mixer-dev libstb-dev fonts-dejavu-core gettext
  libfluidsynth-dev timgm6mb-soundfont libasound2-dev
  libcups2-dev libcairo2-dev librsvg2-dev libgdk-pixbuf-2.0-dev libx11-dev zlib1g-dev
  libegl1 libgl1
)
test=(
  clang libclang-rt-14-dev libgtest-dev libgmock-dev
  cups-daemon cups-client
  xvfb xauth xdotool imagemagick poppler-utils x11-utils python3 libxtst-dev strace locales
  sway grim wtype cage xwayland libwayland-dev libegl-mesa0 libgles2 libgl1-mesa-dri desktop-file-utils
)
bench=(libbenchmark-dev libopencv-imgproc-dev)
deb=(dpkg-dev file fakeroot lintian)

[ $# -gt 0 ] || set -- run
packages=()
for group in "$@"; do
  case $group in
    run) packages+=("${run[@]}") ;;
    test) packages+=("${run[@]}" "${test[@]}") ;;
    bench) packages+=("${run[@]}" "${test[@]}" "${bench[@]}") ;;
    deb) packages+=("${run[@]}" "${deb[@]}") ;;
    *) echo "usage: $0 [run|test|bench|deb]..." >&2; exit 2 ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
