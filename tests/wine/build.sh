#!/usr/bin/env bash
# The Windows build for the Wine scenarios; skipped (77) where the cross tools are not installed.
for compiler in x86_64-w64-mingw32-g++-posix i686-w64-mingw32-g++-posix; do
    command -v "$compiler" >/dev/null 2>&1 \
        || { echo "skipped: $compiler is not installed (make windows installs it)"; exit 77; }
done
JOBS=6 exec bash "$(dirname "$0")/../../scripts/build-windows.sh" "$1"
