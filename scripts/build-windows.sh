#!/usr/bin/env bash
# Builds Pintaloo for Windows into build-windows/ (or the folder given): the resource generator for
# this machine first (build-windows/native), then the MinGW-w64 cross build of pintaloo.exe, its
# unit tests and Pintaloo-Setup.exe. The packages come from scripts/install-windows-deps.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build-windows}"
jobs="${JOBS:-$(nproc)}"
for tool in x86_64-w64-mingw32-g++-posix cmake ninja; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/install-windows-deps.sh" >&2; exit 1; }
done
cmake -S "$root/platform/win32/cmake/native-tools" -B "$out/native" -G Ninja >/dev/null
cmake --build "$out/native" -j "$jobs"
cmake -S "$root/platform/win32" -B "$out" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/platform/win32/cmake/mingw-w64-x86_64.cmake" \
    -DPINTALOO_RESGEN="$out/native/pintaloo_resgen" -DPINTALOO_WERROR=ON >/dev/null
cmake --build "$out" -j "$jobs"
ls -l "$out/pintaloo.exe" "$out/Pintaloo-Setup.exe" 2>/dev/null || true
