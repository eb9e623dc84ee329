#!/usr/bin/env bash
# The whole start of the built program, measured from outside on private displays:
#   - under Xvfb (1024 x 768, warm file cache): exec to the first change on the screen and to the
#     first full frame of the intro, resident memory on the intro, SIGTERM to the end, and a second
#     start (exec to its end: it hands over to the running copy); for the built binary, for the
#     installed launcher (cmake --install into a temporary prefix) and for Tux Paint when tuxpaint
#     is installed (bench/install-bench-deps.sh), the three taking turns;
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

# The launcher as installed: a temporary prefix, and a data folder of its own that the warm-up start
# seeds, so the timed starts find the pages already there as a user's later starts do.
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null 2>&1 || prefix=""

# Each program's command; the rounds interleave them, so a busy moment of the machine falls on all.
names=(pintaloo) opts=("--second")
if [ -n "$prefix" ] && [ -x "$prefix/bin/pintaloo" ]; then names+=(launcher) opts+=("--second"); fi
if command -v tuxpaint >/dev/null; then
    # Its first frame is a loading bar; its canvas is usable once the screen settles, seconds later,
    # so its "full frame" (the screen still for a second) gets the probe's whole 15 s.
    names+=(tuxpaint) opts+=("--settle-ms 1000 --timeout-ms 15000")
fi
command_of() {
    case $1 in
    pintaloo) echo "$build/pintaloo" ;;
    launcher) echo "$prefix/bin/pintaloo" ;;
    tuxpaint) echo "tuxpaint --nosound --windowed --nolockfile" ;;
    esac
}
launcher_data=$scratch/launcher-data
for i in $(seq 0 "$runs"); do
    for n in "${!names[@]}"; do
        name=${names[$n]}
        work="$scratch/$name-$i"
        mkdir -p "$work/home" && mkdir -m 700 "$work/run"
        [ "$name" = pintaloo ] && cp -r "$build/data"/. "$work"/
        # shellcheck disable=SC2046 # the options and the command are words
        line=$(cd "$work" && HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_DATA_HOME="$launcher_data" \
            "$probe" ${opts[$n]} -- $(command_of "$name"))
        [ "$i" -gt 0 ] && echo "$line" >>"$scratch/$name.txt"
        rm -rf "$work"
        sleep 0.3
    done
done

report() {  # NAME
    local out="$scratch/$1.txt"
    printf '%-9s first frame %6s ms (runs: %s)   full frame %6s ms   resident %4s MB   SIGTERM to end %5s ms' "$1" \
        "$(field first_ms <"$out" | median)" "$(field first_ms <"$out" | tr '\n' ' ' | sed 's/ $//')" \
        "$(field full_ms <"$out" | median)" \
        "$(field rss_kb <"$out" | median | awk '{printf "%.0f", $1 / 1024}')" "$(field term_ms <"$out" | median)"
    if grep -q second_ms "$out"; then
        printf '   second start %5s ms (exit codes: %s)' "$(field second_ms <"$out" | median)" \
            "$(field second_exit <"$out" | sort -u | tr '\n' ' ')"
    fi
    echo
}
echo "Start under Xvfb 1024x768 (median of $runs rounds, after one warm-up; the programs take turns):"
for name in "${names[@]}"; do report "$name"; done
[ -n "$prefix" ] || echo "launcher  not measured: cmake --install failed"
command -v tuxpaint >/dev/null || echo "tuxpaint  not installed (bench/install-bench-deps.sh installs it)"
if [ -s "$scratch/launcher.txt" ]; then
    a=$(field first_ms <"$scratch/pintaloo.txt" | median) b=$(field first_ms <"$scratch/launcher.txt" | median)
    echo "launcher minus binary, first frame: $(echo "$b - $a" | bc) ms"
fi
if [ -s "$scratch/tuxpaint.txt" ]; then
    # What a child can use: Pintaloo's intro fully drawn against Tux Paint's settled canvas.
    a=$(field full_ms <"$scratch/pintaloo.txt" | median) b=$(field full_ms <"$scratch/tuxpaint.txt" | median)
    echo "pintaloo / tuxpaint, exec to a usable screen (full frame): $(echo "scale=3; $a / $b" | bc)"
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
