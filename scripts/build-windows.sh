#!/usr/bin/env bash
# Builds Pintaloo for Windows into build-windows/ (or the folder given): the resource generator for
# this machine first (build-windows/native), then the MinGW-w64 cross builds: the 32-bit program and
# its unit tests (build-windows/x86, copied to pintaloo-x86.exe), then the 64-bit pintaloo.exe, its
# unit tests and Pintaloo-Setup.exe, which carries both. The packages come from
# scripts/install-windows-deps.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build-windows}"
jobs="${JOBS:-$(nproc)}"
for tool in x86_64-w64-mingw32-g++-posix i686-w64-mingw32-g++-posix cmake ninja; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/install-windows-deps.sh" >&2; exit 1; }
done
cmake -S "$root/platform/win32/cmake/native-tools" -B "$out/native" -G Ninja >/dev/null
cmake --build "$out/native" -j "$jobs"
cross() {
    local toolchain=$1 dir=$2
    shift 2
    cmake -S "$root/platform/win32" -B "$dir" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$root/platform/win32/cmake/$toolchain" \
        -DPINTALOO_RESGEN="$out/native/pintaloo_resgen" -DPINTALOO_WERROR=ON "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}
cross mingw-w64-i686.cmake "$out/x86" -DPINTALOO_INSTALLER=OFF
cross mingw-w64-x86_64.cmake "$out" -DPINTALOO_X86_EXE="$out/x86/pintaloo.exe"
ls -l "$out/pintaloo.exe" "$out/pintaloo-x86.exe" "$out/Pintaloo-Setup.exe" 2>/dev/null || true
