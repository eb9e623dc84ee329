#!/usr/bin/env bash
# Builds one libFuzzer target with the address and undefined-behaviour sanitizers and runs it.
# usage: scripts/fuzz.sh NAME SECONDS   (NAME is page_reader for tests/fuzz/page_reader_fuzz.cpp)
# It builds in FUZZ_BUILD, or build/fuzz of the checkout (the test pass gives its own build folder's).
# Exits 77 (skipped) where clang is missing.
set -euo pipefail
name=${1:?usage: fuzz.sh NAME SECONDS}
seconds=${2:?usage: fuzz.sh NAME SECONDS}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build/fuzz}

if ! command -v clang++ >/dev/null || ! command -v clang >/dev/null; then
  echo "clang is missing: fuzzing skipped"
  exit 77
fi

sanitizers="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPINTALOO_FUZZ=ON -DPINTALOO_BENCH=OFF \
  "-DCMAKE_C_FLAGS=$sanitizers" "-DCMAKE_CXX_FLAGS=$sanitizers" \
  "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" >/dev/null
cmake --build "$build" --target "${name}_fuzz"

corpus="$build/corpus/$name"
mkdir -p "$corpus"
seeds="$root/tests/fuzz/corpus/$name"
[ -d "$seeds" ] && cp -n "$seeds"/* "$corpus"/ 2>/dev/null || true
cd "$build"
"$build/tests/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 "$corpus"
