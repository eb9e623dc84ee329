#!/usr/bin/env bash
# The whole start of the built program, measured from outside on private displays:
#   - under Xvfb (1024 x 768, warm file cache): exec to the first change on the screen and to the
#     first full frame of the intro, resident memory on the intro, and a second start (exec to its
#     end: it hands over to the running copy); Tux Paint's beside it when tuxpaint is installed;
#   - one present of the 1024 x 768 screen on X11 (Xvfb) and on Wayland (headless sway with its
#     software renderer), from bench_present.
# Prints medians of RUNS starts after one warm-up start.
# Usage: bench/startup/startup.sh [BUILD_DIR] [RUNS]
set -u
build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
probe=$build/bench/startup/startup_probe
present=$build/bench/window/bench_present
for need in "$probe" "$build/pintaloo"; do
    [ -x "$need" ] || { echo "missing $need: build first (make build)" >&2; exit 2; }
done
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 2; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/pintaloo-startup.XXXXXX")
xvfb_pid="" sway_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    [ -n "$sway_pid" ] && kill "$sway_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

median() { sort -n | awk '{v[NR] = $1} END {if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
field() { sed -n "s/.*\\b$1=\\([^ ]*\\).*/\\1/p"; }

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
export DISPLAY=":$(tr -d '\n' <"$scratch/display")"

# measure NAME PROBE-OPTIONS -- COMMAND...: RUNS+1 starts, each in a fresh working folder.
measure() {
    local name=$1
    shift
    local out="$scratch/$name.txt" i
    : >"$out"
    for i in $(seq 0 "$runs"); do
        local work="$scratch/$name-$i"
        mkdir -p "$work/home" && mkdir -m 700 "$work/run"
        cp -r "$build/data"/. "$work"/
        local line
        line=$(cd "$work" && HOME="$work/home" XDG_RUNTIME_DIR="$work/run" "$probe" "$@")
        [ "$i" -gt 0 ] && echo "$line" >>"$out"
        rm -rf "$work"
        sleep 0.3
    done
    printf '%-9s first frame %6s ms   full frame %6s ms   resident %4s MB' "$name" \
        "$(field first_ms <"$out" | median)" "$(field full_ms <"$out" | median)" \
        "$(field rss_kb <"$out" | median | awk '{printf "%.0f", $1 / 1024}')"
    if grep -q second_ms "$out"; then
        printf '   second start %5s ms (exit codes: %s)' "$(field second_ms <"$out" | median)" \
            "$(field second_exit <"$out" | sort -u | tr '\n' ' ')"
    fi
    echo
}

echo "Start under Xvfb 1024x768 (median of $runs, after one warm-up):"
measure pintaloo --second -- "$build/pintaloo"
if command -v tuxpaint >/dev/null; then
    # Its canvas keeps changing for seconds after the first frame, so its "full frame" is not comparable.
    measure tuxpaint --settle-ms 1000 --timeout-ms 3000 -- tuxpaint --nosound --windowed --nolockfile
else
    echo "tuxpaint  not installed (apt-get install tuxpaint to compare)"
fi

[ -x "$present" ] || { echo "no $present: present times left out"; exit 0; }
present_line() { grep -E '^BM_Present' | awk '{printf "%s %s %s   ", $1, $2, $3}'; }
echo "One present of the screen:"
echo "  X11 (Xvfb):  $("$present" --benchmark_min_time=0.3 2>/dev/null | present_line)"

command -v sway >/dev/null || { echo "  Wayland: sway is not installed"; exit 0; }
as=()
[ "$(id -u)" -eq 0 ] && as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
runtime="$scratch/wayland-run"
mkdir -m 700 "$runtime"
[ ${#as[@]} -gt 0 ] && chown 65534:65534 "$runtime" "$scratch"
printf 'output HEADLESS-1 resolution 1024x768\nxwayland disable\n' >"$scratch/sway.conf"
"${as[@]}" env -i PATH=/usr/bin:/bin HOME="$runtime" XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless \
    WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman sway -c "$scratch/sway.conf" >/dev/null 2>&1 &
sway_pid=$!
socket=""
for _ in $(seq 100); do
    socket=$(cd "$runtime" && ls wayland-? 2>/dev/null | head -n 1)
    [ -n "$socket" ] && break
    sleep 0.1
done
[ -n "$socket" ] || { echo "  Wayland: sway did not start"; exit 0; }
sleep 0.5
echo "  Wayland (headless sway, pixman):  $("${as[@]}" env -i PATH=/usr/bin:/bin HOME="$runtime" \
    XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" SDL_VIDEODRIVER=wayland \
    "$present" --benchmark_min_time=0.3 2>/dev/null | present_line)"
