#!/usr/bin/env bash
# Runs every Google Benchmark program of a build and prints one table: for each benchmark the median
# of its repetitions and their spread, its counters likewise, and its ratio to the anchor it is set
# beside in the same run (bench/anchors.txt). The repetitions of a program's benchmarks are
# interleaved at random, so a busy moment of the machine falls on a benchmark and its anchor alike.
# The machine's load is printed before and after. The programs that need a display get a private
# Xvfb screen (and SDL's dummy audio).
#   bench/run_benchmarks.sh BUILD [REPETITIONS]
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD [REPETITIONS]}" && pwd)
repetitions=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/pintaloo-bench.XXXXXX")
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

needs_display=(bench_present bench_fullscreen)
# bench_busy_sound loads every core for its own figures: once is enough, and kinder to the machine.
run_once=(bench_busy_sound)
display=""
if command -v Xvfb >/dev/null; then
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
    [ -s "$scratch/display" ] && display=":$(tr -d '\n' <"$scratch/display")"
fi

load() { echo "$(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"; }
echo "Build: $build ($(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt"))"
echo "Load average (1, 5, 15 min) at the start: $(load)"
status=0
while IFS= read -r program; do
    name=$(basename "$program")
    env=()
    if [[ " ${needs_display[*]} " == *" $name "* ]]; then
        if [ -z "$display" ]; then
            echo "$name: skipped, Xvfb is not installed" >&2
            continue
        fi
        env=(DISPLAY="$display" SDL_AUDIODRIVER=dummy)
    fi
    reps=$repetitions
    [[ " ${run_once[*]} " == *" $name "* ]] && reps=1
    echo "running $name" >&2
    env "${env[@]}" "$program" --benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true \
        --benchmark_out="$scratch/$name.json" --benchmark_out_format=json >"$scratch/$name.log" 2>&1 ||
        { echo "$name failed:" >&2; tail -n 5 "$scratch/$name.log" >&2; status=1; }
done < <(find "$build" -maxdepth 3 -type f -executable -name 'bench_*' | sort)
echo "Load average at the end: $(load)"
echo
shopt -s nullglob
results=("$scratch"/*.json)
[ ${#results[@]} -gt 0 ] && python3 "$here/bench_table.py" "$here/anchors.txt" "${results[@]}"
exit $status
