#!/usr/bin/env bash
# The Windows build for the Wine scenarios; skipped (77) where the cross tools are not installed.
command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 \
    || { echo "skipped: the MinGW-w64 compiler is not installed (make windows installs it)"; exit 77; }
JOBS=6 exec bash "$(dirname "$0")/../../scripts/build-windows.sh" "$1"
