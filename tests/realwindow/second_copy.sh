#!/usr/bin/env bash
# Only one copy runs: a second start ends with exit code 0 and opens no window of its own, and the
# first copy goes on as before.
source "$(dirname "$0")/realwindow.sh"
source "$(dirname "$0")/layout.sh"
rw_setup second-copy
rw_start
rw_expect intro 20 covered @
intro=$RW_LAST
(cd "$RW_WORK" && XDG_RUNTIME_DIR="$RW_WORK/run" SDL_AUDIODRIVER=dummy exec "$PINTALOO_BIN") \
    >"$RW_ART/second-copy.log" 2>&1 &
second=$!
for _ in $(seq 100); do
    kill -0 "$second" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$second" 2>/dev/null; then
    kill -TERM "$second"
    rw_fail "the second copy still runs 10 s after its start"
fi
wait "$second"
code=$?
[ "$code" -eq 0 ] || rw_fail "the second copy ended with exit code $code"
echo "ok: the second copy ended with exit code 0"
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
