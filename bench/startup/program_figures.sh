#!/usr/bin/env bash
# The whole program as a user meets it, on a private Xvfb screen (1024 x 768) with SDL's dummy audio
# (it pulls buffers at the real rate, as a sound card does):
#   - click to the first visible frame of a fill (median and worst of several areas of page 1);
#   - CPU while idle on the colouring screen over 10 s, with the song playing and without a song,
#     and resident memory there;
#   - Tux Paint's idle CPU and resident memory on its canvas beside them, when tuxpaint is installed
#     (bench/install-bench-deps.sh): started as this script's child, measured and ended by its pid.
# Usage: bench/startup/program_figures.sh [BUILD_DIR]
set -u
build=$(cd "${1:-build}" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
probe=$build/bench/startup/startup_probe
[ -x "$probe" ] && [ -x "$build/pintaloo" ] || { echo "build first (make build)" >&2; exit 2; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/pintaloo-figures.XXXXXX")
xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null; rm -rf "$scratch"; }
trap cleanup EXIT

exec 3>"$scratch/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$scratch/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$scratch/display") SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export XDG_RUNTIME_DIR=$scratch/runtime && mkdir -m 700 "$XDG_RUNTIME_DIR"

fresh_work() { rm -rf "$scratch/work"; cp -r "$build/data" "$scratch/work"; }
# end_child PID: asks a child of this script to end, then makes it (Tux Paint ignores SIGTERM), and
# reaps it: only that pid is signalled or waited for.
end_child() {
    kill -TERM "$1" 2>/dev/null
    for _ in $(seq 20); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# cpu_of PID: percent of one core over 10 s
cpu_of() { local a b; a=$(ticks "$1"); sleep 10; b=$(ticks "$1"); echo "scale=2; ($b - $a) / 10" | bc; }
rss_mb() { awk '/VmRSS/ {printf "%d", $2 / 1024}' "/proc/$1/status"; }

fresh_work
points=$(python3 "$root/tests/realwindow/rwcheck.py" points "$scratch/work/SaveQZ20/p0001.q20" 6 | awk '{printf " --click %d,%d", $1, $2}')
(cd "$scratch/work" && "$probe" --settle-ms 700 $points -- "$build/pintaloo") | tr ' ' '\n' | grep '^click' | tr '\n' ' '
echo

idle() {  # idle WITH_SONG
    fresh_work
    [ "$1" = yes ] || rm -f "$scratch/work/zirko20.mid"
    (cd "$scratch/work" && exec "$build/pintaloo" >/dev/null 2>&1) &
    local pid=$!
    sleep 2; xdotool key Return; sleep 3
    echo "pintaloo idle on the colouring screen, song $1: cpu $(cpu_of $pid) % of a core, resident $(rss_mb $pid) MB"
    end_child $pid
}
idle yes
idle no

if command -v tuxpaint >/dev/null; then
    mkdir -p "$scratch/tuxhome"
    # Windowed on the 1024 x 768 screen, which it then fills, as the program beside it does.
    HOME=$scratch/tuxhome tuxpaint --nosound --windowed --nolockfile >/dev/null 2>&1 &
    pid=$!
    sleep 8
    if kill -0 "$pid" 2>/dev/null; then
        echo "tuxpaint idle on its canvas: cpu $(cpu_of $pid) % of a core, resident $(rss_mb $pid) MB"
    else
        echo "tuxpaint did not stay up"
    fi
    end_child "$pid"
else
    echo "tuxpaint not installed (bench/install-bench-deps.sh installs it)"
fi
