#!/usr/bin/env bash
# The fill's frames on screen, the Windows build under Wine beside the Linux build, in the same run
# and on the same kind of private display (Xvfb 1024 x 768): the wall of page 1 (the point the
# browser's figure clicks too), filled at 2,501 points a frame. startup_probe counts the different
# pictures the screen shows from the press until it settles, and the time to the last of them.
# A fresh working folder and start for every round; the Wine prefix is made once and its server
# kept running, as a booted Windows would be.
# Usage: bench/startup/wine_fill_frames.sh [BUILD_DIR] [WINDOWS_BUILD_DIR] [ROUNDS]
set -u
build=$(cd "${1:-build}" && pwd)
windows=$(cd "${2:-build-windows}" && pwd)
rounds=${3:-5}
probe=$build/bench/startup/startup_probe
for need in "$probe" "$build/pintaloo" "$windows/pintaloo.exe"; do
    [ -e "$need" ] || { echo "missing $need: build first (make build, make windows)" >&2; exit 2; }
done
for tool in wine wineboot wineserver Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed (make windows, bench/install-bench-deps.sh)" >&2; exit 2; }
done
wall=600,200

source "$(dirname "$0")/wine_bench.sh" frames
wb_make_prefix >/dev/null

# measure NAME COMMAND...: the wall's fill in each round; one line of figures.
measure() {
    local name=$1 out="$scratch/$1.txt" i
    shift
    : >"$out"
    for i in $(seq "$rounds"); do
        local work="$scratch/$name-$i"
        mkdir -p "$work/home" && mkdir -m 700 "$work/run" && cp -r "$build/data"/. "$work"/
        rm -rf "$appdata"
        (cd "$work" && HOME="$work/home" XDG_RUNTIME_DIR="$work/run" "$probe" --settle-ms 700 --click "$wall" -- "$@") >>"$out" 2>>"$scratch/$name.log"
        rm -rf "$work"
        sleep 1  # the ended copy leaves its session before the next starts
    done
    printf '%-16s frames on screen %s (median %s)   press to the last frame %s ms (median %s)\n' "$name" \
        "$(field click_frames <"$out" | range)" "$(field click_frames <"$out" | median)" \
        "$(field click_end_ms <"$out" | awk '{printf "%.0f\n", $1}' | range)" \
        "$(field click_end_ms <"$out" | median | awk '{printf "%.0f", $1}')"
}

echo "The wall of page 1 filled, under Xvfb 1024x768 ($rounds rounds each):"
measure linux "$build/pintaloo"
measure windows-on-wine "$wine64" "$windows/pintaloo.exe"
