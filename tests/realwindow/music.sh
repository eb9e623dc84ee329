#!/usr/bin/env bash
# The music through SDL's disk audio: heard while the program is active (from the moment its window
# shows, also without a window manager), silent once another window takes the focus, heard again
# when the program gets it back. Prints the program's resident memory and CPU while the music plays.
source "$(dirname "$0")/realwindow.sh"
rw_setup music
command -v xev >/dev/null 2>&1 || { echo "skipped: xev is not installed"; exit 77; }
audio="$RW_WORK/audio.raw"

(cd "$RW_WORK" && XDG_RUNTIME_DIR="$RW_WORK/run" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" \
    exec "$PINTALOO_BIN") >"$RW_ART/program.log" 2>&1 &
RW_PID=$!
RW_WINDOW=""
for i in $(seq 200); do
    RW_WINDOW=$(xdotool search --name "^$RW_TITLE\$" 2>/dev/null | head -n 1)
    [ -n "$RW_WINDOW" ] && break
    kill -0 "$RW_PID" 2>/dev/null || rw_fail "the program ended before it showed a window"
    sleep 0.1
done
[ -n "$RW_WINDOW" ] || rw_fail "no window within 20 s"

size() { stat -c %s "$audio" 2>/dev/null || echo 0; }
level() { python3 "$RW_HERE/audio_level.py" "$audio" "$@"; }
ticks() { awk '{print $14 + $15}' "/proc/$RW_PID/stat"; }

sleep 4
start=$(size)
[ "$start" -gt $((44100 * 4 * 2)) ] || rw_fail "the disk audio holds only $start bytes after 4 s"
peak=$(level 0 1 4)
echo "music while active: peak $peak"
[ "$peak" -gt 300 ] || rw_soft_fail "no music while the program is active (peak $peak)"

# Figures for the benchmark list: the whole program idle on its screen with the music playing.
t0=$(ticks)
sleep 10
t1=$(ticks)
hz=$(getconf CLK_TCK)
rss=$(awk '/VmRSS/ {print $2}' "/proc/$RW_PID/status")
echo "figures: resident $((rss / 1024)) MB, CPU $(python3 -c "print(round(100 * ($t1 - $t0) / $hz / 10, 1))") % of a core"

rw_other_window 100
away=$(size)
sleep 5
peak=$(level "$away" 3 5)
echo "music after another window took the focus: peak $peak"
[ "$peak" -lt 50 ] || rw_soft_fail "the music goes on after the program lost the focus (peak $peak)"

xdotool windowfocus "$RW_WINDOW"
back=$(size)
sleep 4
peak=$(level "$back" 1 4)
echo "music after the program got the focus back: peak $peak"
[ "$peak" -gt 300 ] || rw_soft_fail "no music after the program got the focus back (peak $peak)"
kill "$RW_OTHER_PID" 2>/dev/null
rw_finish
