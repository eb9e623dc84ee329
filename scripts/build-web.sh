#!/usr/bin/env bash
# Builds the browser site into build-web/site: the resource generator natively first (it renders
# the art with librsvg), then the program with Emscripten, then the site around it.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:-$here/build-web}")"
jobs="${JOBS:-$(nproc)}"
# Debian's Emscripten finds its JavaScript parser (node-acorn) only there.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
cmake -S "$here/platform/web/native" -B "$out/native" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$out/native" -j "$jobs"
if [ ! -f "$out/wasm/build.ninja" ]; then
  emcmake cmake -S "$here/platform/web" -B "$out/wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DPINTALOO_NATIVE_DIR="$out/native" -DPINTALOO_SITE_DIR="$out/site" >/dev/null
fi
cmake --build "$out/wasm" -j "$jobs"
echo "The site is in $out/site"
