#!/usr/bin/env bash
# CPU of each thread of the program left idle on the colouring screen, with the song playing and
# without it, on a private Xvfb screen with SDL's dummy audio driver (which pulls buffers at the
# real rate, as a sound card does). Prints each thread's share of one core and the total.
# Usage: bench/sound/idle_cpu.sh [BUILD_DIR] [SECONDS] [ROUNDS]
set -u
build=$(cd "${1:-build}" && pwd)
seconds=${2:-20}
rounds=${3:-1}
[ -x "$build/pintaloo" ] || { echo "build first (make build)" >&2; exit 2; }
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "needs Xvfb and xdotool" >&2; exit 2; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/pintaloo-idle.XXXXXX")
xvfb_pid=""
program_pid=""
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

exec 3>"$scratch/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$scratch/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$scratch/display") SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export XDG_RUNTIME_DIR=$scratch/runtime && mkdir -m 700 "$XDG_RUNTIME_DIR"
hz=$(getconf CLK_TCK)

# thread_ticks PID: "TID NAME TICKS" for every thread (user + system time)
thread_ticks() {
    local stat rest
    for stat in /proc/"$1"/task/*/stat; do
        read -r rest < "$stat" 2>/dev/null || continue
        local tid=${rest%% *} name=${rest#*(}
        name=${name%)*}
        rest=${rest##*) }
        set -- $rest
        echo "$tid ${name// /_} $(( ${12} + ${13} ))"
    done
}

measure() {  # measure WITH_SONG
    rm -rf "$scratch/work"; cp -r "$build/data" "$scratch/work"
    [ "$1" = yes ] || rm -f "$scratch/work/zirko20.mid"
    (cd "$scratch/work" && exec "$build/pintaloo" >/dev/null 2>&1) &
    program_pid=$!
    sleep 2; xdotool key Return; sleep 8   # past the intro; the output may pause after silence
    thread_ticks $program_pid > "$scratch/before"
    sleep "$seconds"
    thread_ticks $program_pid > "$scratch/after"
    kill $program_pid; wait $program_pid 2>/dev/null; program_pid=""
    join <(sort "$scratch/before") <(sort "$scratch/after") | awk -v hz="$hz" -v s="$seconds" -v song="$1" '
        { pct = ($5 - $3) * 100 / hz / s; total += pct
          if (pct > 0) line = line sprintf(" %s/%s %.2f%%", $2, $1, pct) }
        END { printf "song %-3s total %.2f%% of a core;%s\n", song, total, line }'
}
for _ in $(seq "$rounds"); do
    measure yes
    measure no
done
