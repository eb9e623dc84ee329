#!/usr/bin/env bash
# Builds the program and its whole-program tests on the headless host with the address and
# undefined-behaviour sanitizers, and runs those tests: use after free, leaks, overflows and
# undefined behaviour anywhere from start-up to the last static destructor fail the run.
# usage: scripts/sanitize.sh [BUILD_DIR]   (default build-sanitize beside the sources)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-sanitize}
jobs=${SANITIZE_JOBS:-4}

# Only the areas whose tests run the whole program.
skip="diag;fuzz;install;music;pages;platform;realwindow;resources;window;wine"
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPINTALOO_BENCH=OFF -DPINTALOO_FUZZ=OFF -DPINTALOO_SANITIZED_PROGRAM_TESTS=OFF \
  "-DPINTALOO_SKIP_AREAS=$skip" \
  "-DCMAKE_C_FLAGS=$sanitizers" "-DCMAKE_CXX_FLAGS=$sanitizers" \
  "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" >/dev/null
# The build runs the resource generator, which is built with the sanitizers too.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/sanitize.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cmake --build "$build" -j "$jobs"

cd "$build"
ctest --output-on-failure -j "$jobs" --timeout 300
