#!/usr/bin/env bash
# The Windows build's start under Wine beside the Linux build's, in the same run and on the same kind
# of private display (Xvfb 1024 x 768): exec to the first change on the screen and to the intro's full
# frame, resident memory on the intro (of the program's process; Wine's server is counted apart), a
# click on page 1 to the first visible frame of its fill (median and worst of 6 areas), and the sizes
# of pintaloo.exe, pintaloo-x86.exe and Pintaloo-Setup.exe. The 32-bit program is measured beside
# the 64-bit one when it was built. One warm-up start each, then the median of RUNS.
# The Wine prefix is made once beforehand and its server kept running, as a booted Windows would be.
# Usage: bench/startup/wine_startup.sh [BUILD_DIR] [WINDOWS_BUILD_DIR] [RUNS]
set -u
build=$(cd "${1:-build}" && pwd)
windows=$(cd "${2:-build-windows}" && pwd)
runs=${3:-5}
probe=$build/bench/startup/startup_probe
for need in "$probe" "$build/pintaloo" "$windows/pintaloo.exe"; do
    [ -e "$need" ] || { echo "missing $need: build first (make build, make windows)" >&2; exit 2; }
done
command -v wine >/dev/null || { echo "wine is not installed (make windows)" >&2; exit 2; }

source "$(dirname "$0")/wine_bench.sh" startup
wb_make_prefix

measure() {
    local name=$1
    shift
    local out="$scratch/$name.txt" i
    : >"$out"
    for i in $(seq 0 "$runs"); do
        local work="$scratch/$name-$i"
        mkdir -p "$work/home" && mkdir -m 700 "$work/run"
        cp -r "$build/data"/. "$work"/
        rm -rf "$appdata"
        local line
        line=$(cd "$work" && HOME="$work/home" XDG_RUNTIME_DIR="$work/run" "$probe" "$@")
        [ "$i" -gt 0 ] && echo "$line" >>"$out"
        rm -rf "$work"
        sleep 0.7  # the ended copy leaves its session before the next starts
        sleep 0.3
    done
    printf '%-16s first frame %6s ms   full frame %6s ms   resident %4s MB\n' "$name" \
        "$(field first_ms <"$out" | median)" "$(field full_ms <"$out" | median)" \
        "$(field rss_kb <"$out" | median | awk '{printf "%.0f", $1 / 1024}')"
}

echo "Start under Xvfb 1024x768 (median of $runs, after one warm-up):"
measure linux -- "$build/pintaloo"
measure windows-on-wine -- "$wine64" "$windows/pintaloo.exe"
x86=$windows/pintaloo-x86.exe
[ -e "$x86" ] && measure windows-x86 -- wine "$x86"
points=$(python3 "$(dirname "$0")/../../tests/realwindow/rwcheck.py" points "$build/data/SaveQZ20/p0001.q20" 6 |
    awk '{printf " --click %d,%d", $1, $2}')
clicks() {
    local name=$1 work="$scratch/clicks-$1"
    shift
    mkdir -p "$work/home" && mkdir -m 700 "$work/run" && cp -r "$build/data"/. "$work"/
    rm -rf "$appdata"
    printf '%-16s click to the first frame of its fill: %s\n' "$name" \
        "$(cd "$work" && HOME="$work/home" XDG_RUNTIME_DIR="$work/run" "$probe" --settle-ms 700 $points -- "$@" |
           tr ' ' '\n' | grep '^click' | tr '\n' ' ')"
    sleep 0.7
}
clicks linux "$build/pintaloo"
clicks windows-on-wine "$wine64" "$windows/pintaloo.exe"
[ -e "$x86" ] && clicks windows-x86 wine "$x86"
printf 'pintaloo.exe %.1f MB; pintaloo-x86.exe %.1f MB; Pintaloo-Setup.exe %.1f MB; the Linux pintaloo %.1f MB\n' \
    "$(stat -c %s "$windows/pintaloo.exe" | awk '{print $1 / 1048576}')" \
    "$(stat -c %s "$x86" 2>/dev/null | awk '{print $1 / 1048576}')" \
    "$(stat -c %s "$windows/Pintaloo-Setup.exe" 2>/dev/null | awk '{print $1 / 1048576}')" \
    "$(stat -c %s "$build/pintaloo" | awk '{print $1 / 1048576}')"
