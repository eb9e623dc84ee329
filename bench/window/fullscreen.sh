#!/usr/bin/env bash
# The window thread's wait for the full-screen request, on a bare Xvfb (no window manager: SDL's own
# request waits 100 ms for an answer there) and under Openbox when it is installed
# (bench/install-bench-deps.sh), the host's request beside SDL's in the same run.
# Usage: bench/window/fullscreen.sh [BUILD_DIR]
set -u
build=$(cd "${1:-build}" && pwd)
bench=$build/bench/window/bench_fullscreen
[ -x "$bench" ] || { echo "build first (make build)" >&2; exit 2; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/pintaloo-fullscreen.XXXXXX")
xvfb_pid="" wm_pid=""
stop() {
    # Openbox under Xvfb does not always end on SIGTERM; it is this script's own child.
    [ -n "$wm_pid" ] && kill -KILL "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    wm_pid="" xvfb_pid=""
}
trap 'stop; rm -rf "$scratch"' EXIT
export SDL_AUDIODRIVER=dummy
for wm in none openbox; do
    if [ "$wm" = openbox ] && ! command -v openbox >/dev/null; then echo "openbox: not installed"; continue; fi
    : >"$scratch/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(tr -d '\n' <"$scratch/display")"
    if [ "$wm" = openbox ]; then
        HOME=$scratch openbox >/dev/null 2>&1 &
        wm_pid=$!
        for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
    fi
    echo "window manager: $wm"
    timeout -s KILL 60 "$bench" 2>/dev/null | grep -E '^BM_' | awk '{printf "  %-28s %8s %s\n", $1, $2, $3}'
    stop
done
