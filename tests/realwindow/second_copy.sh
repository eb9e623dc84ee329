#!/usr/bin/env bash
# Only one copy runs: a second start ends with exit code 0 and opens no window of its own, and the
# first copy goes on as before. The second start hands over before it touches the display: with the
# first copy's window taken off the screen (as a window manager does when it minimises one) and a
# display the second cannot reach, the second still brings the first window back and ends with 0.
source "$(dirname "$0")/realwindow.sh"
source "$(dirname "$0")/layout.sh"

# second_start LABEL [VAR=VALUE...]: start another copy in the same folder; it must end with 0.
second_start() {
    local label=$1
    shift
    (cd "$RW_WORK" && exec env XDG_RUNTIME_DIR="$RW_WORK/run" SDL_AUDIODRIVER=dummy "$@" "$PINTALOO_BIN") \
        >"$RW_ART/$label.log" 2>&1 &
    local second=$!
    for _ in $(seq 100); do
        kill -0 "$second" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$second" 2>/dev/null; then
        kill -TERM "$second"
        rw_fail "the $label still runs 10 s after its start"
    fi
    wait "$second"
    local code=$?
    [ "$code" -eq 0 ] || rw_fail "the $label ended with exit code $code: $(head -c 300 "$RW_ART/$label.log")"
    echo "ok: the $label ended with exit code 0"
}

rw_setup second-copy
rw_start
rw_expect intro 20 covered @
intro=$RW_LAST

xdotool windowunmap --sync "$RW_WINDOW" || rw_fail "xdotool could not take the window off the screen"
rw_expect hidden 10 flat @ 0,0,1024,768 0,0,0
second_start "second copy without a display" SDL_VIDEODRIVER=x11 DISPLAY=:unreachable
rw_expect restored 10 same @ "$intro"
echo "ok: the second copy brought the first window back without opening a display"

second_start "second copy"
windows=$(xdotool search --name "^$RW_TITLE\$" 2>/dev/null | wc -l)
[ "$windows" -eq 1 ] || rw_fail "$windows windows named \"$RW_TITLE\""
rw_expect_running "when a second copy started"
rw_expect intro-still 10 same @ "$intro"
rw_key Return
rw_expect page1 20 page @ "$RW_SEED_PAGE"
page1=$RW_LAST
rw_key q
rw_expect ending 20 replaced @ "$page1"
rw_button $ENDING_QUIT
rw_expect_exit 10 "a click on the ending screen's button"
rw_finish
