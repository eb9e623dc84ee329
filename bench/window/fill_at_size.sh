#!/usr/bin/env bash
# The largest fill of page 1 and the present of the screen, at 1024 x 768 and at 3840 x 2160, for one
# build or two side by side (a build before a change and after it), with SDL's software renderer
# forced. For each build and screen size, on a fresh Xvfb:
#   - click on the largest area to the first visible frame and to the last one (the whole fill);
#   - SIGTERM to the program's end;
#   - bench_present's medians (the whole screen changing, and a band of the page as during a fill);
#   - a screenshot after the fill; with two builds, the screenshots are compared pixel by pixel
#     (ImageMagick's compare: how many pixels differ, and by how much at most).
# Builds and sizes are interleaved, RUNS rounds of them.
# Usage: bench/window/fill_at_size.sh BUILD_DIR [OTHER_BUILD_DIR] [RUNS]
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
builds=()
for b in "${1:-build}" ${2:+"$2"}; do builds+=("$(cd "$b" && pwd)"); done
runs=${3:-3}
probe=${builds[-1]}/bench/startup/startup_probe
for b in "${builds[@]}"; do [ -x "$b/pintaloo" ] || { echo "build $b first" >&2; exit 2; }; done
[ -x "$probe" ] || { echo "no $probe" >&2; exit 2; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/pintaloo-fill-size.XXXXXX")
xvfb_pid=""
stop_xvfb() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null; xvfb_pid=""; }
trap 'stop_xvfb; [ -n "${KEEP_SCRATCH:-}" ] || rm -rf "$scratch"' EXIT
field() { sed -n "s/.*\\b$1=\\([^ ]*\\).*/\\1/p"; }
median() { sort -n | awk '{v[NR] = $1} END {if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

start_xvfb() {  # WIDTHxHEIGHT
    : >"$scratch/display"
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(tr -d '\n' <"$scratch/display")"
}

# The largest area's point on a screen of this size (the screen is scaled to fit, centred).
seed=${builds[0]}/data/SaveQZ20/p0001.q20
read -r px py _ < <(python3 "$root/tests/realwindow/rwcheck.py" points "$seed" 1)
click_at() {  # WIDTH HEIGHT
    python3 -c "
w, h = $1, $2
s = min(w / 1024, h / 768)
print('%d,%d' % ((w - 1024 * s) / 2 + ($px + 0.5) * s, (h - 768 * s) / 2 + ($py + 0.5) * s))"
}

export SDL_AUDIODRIVER=dummy PINTALOO_RENDERER=software
for round in $(seq "$runs"); do
    for size in 1024x768 3840x2160; do
        for i in "${!builds[@]}"; do
            b=${builds[$i]}
            start_xvfb "$size"
            work=$scratch/work && rm -rf "$work" && cp -r "$b/data" "$work" && mkdir -p "$work/home" && mkdir -m 700 "$work/run"
            line=$(cd "$work" && HOME=$work/home XDG_RUNTIME_DIR=$work/run "$probe" --settle-ms 700 \
                --click "$(click_at ${size/x/ })" --shot "$scratch/shot-$i-$size.ppm" -- "$b/pintaloo")
            echo "$line" >>"$scratch/fill-$i-$size.txt"
            if [ -x "$b/bench/window/bench_present" ]; then
                "$b/bench/window/bench_present" --benchmark_filter=Software --benchmark_min_time=0.5 \
                    --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null |
                    awk '/_median/ {print $1, $2}' >>"$scratch/present-$i-$size.txt"
            fi
            stop_xvfb
            rm -rf "$work"
        done
    done
done

for size in 1024x768 3840x2160; do
    for i in "${!builds[@]}"; do
        f=$scratch/fill-$i-$size.txt
        # click_end_ms is the press to the fill's last visible frame.
        printf '%-40s %-9s first frame %5s ms  whole fill %6s ms (runs: %s)  SIGTERM to end %5s ms\n' \
            "${builds[$i]}" "$size" "$(field click_ms <"$f" | median)" "$(field click_end_ms <"$f" | median)" \
            "$(field click_end_ms <"$f" | tr '\n' ' ' | sed 's/ $//')" "$(field term_ms <"$f" | median)"
        p=$scratch/present-$i-$size.txt
        [ -s "$p" ] && for name in BM_PresentSoftwareRenderer_median BM_PresentSoftwareRendererFillBand_median; do
            printf '    %-38s %s ms (runs: %s)\n' "${name%_median}" "$(awk -v n=$name '$1 == n {print $2}' "$p" | median)" \
                "$(awk -v n=$name '$1 == n {print $2}' "$p" | tr '\n' ' ')"
        done
    done
    if [ ${#builds[@]} -eq 2 ] && command -v compare >/dev/null; then
        a=$scratch/shot-0-$size.ppm b=$scratch/shot-1-$size.ppm
        differing=$(compare -metric AE "$a" "$b" null: 2>&1)
        worst=$(compare -metric PAE "$a" "$b" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
        echo "    screenshots after the fill: $differing pixels differ, worst channel difference $worst (of 1)"
        [ -n "${KEEP_SHOTS:-}" ] && cp "$a" "$KEEP_SHOTS-before-$size.ppm" && cp "$b" "$KEEP_SHOTS-after-$size.ppm"
    fi
done
