#!/usr/bin/env bash
# Only one copy runs on Windows too: with another program's window in front of the first copy, a second start
# finds the session's named mutex, reads the first copy's window from the shared mapping, brings it
# to the front and ends with exit code 0 without a window of its own; the first goes on.
source "$(dirname "$0")/wine.sh" "$@"
wn_setup second-copy
wn_start
rw_expect intro 30 covered @
intro=$RW_LAST
# Another Windows program's window in front, as a parent's would be.
wine notepad >"$RW_ART/notepad.log" 2>&1 &
for _ in $(seq 200); do
    xdotool search --name "Notepad" >/dev/null 2>&1 && break
    sleep 0.1
done
rw_expect covered-by-another 20 differ @ "$intro"

"$(wn_loader "$WN_EXE")" "$WN_EXE" >"$RW_ART/second.log" 2>&1 &
second=$!
for _ in $(seq 150); do
    kill -0 "$second" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$second" 2>/dev/null && { kill -TERM "$second"; rw_fail "the second copy still runs 15 s after its start"; }
wait "$second"
code=$?
[ "$code" -eq 0 ] || rw_fail "the second copy ended with exit code $code"
echo "ok: the second copy ended with exit code 0"
rw_expect restored 15 same @ "$intro"
echo "ok: the second copy brought the first copy's window to the front"
windows=$(xdotool search --name "^$RW_TITLE\$" 2>/dev/null | wc -l)
[ "$windows" -eq 1 ] || rw_fail "$windows windows named \"$RW_TITLE\""
rw_expect_running "when a second copy started"
rw_key Return
rw_expect page1 20 page @ "$RW_SEED_PAGE"
page1=$RW_LAST
rw_key q
rw_expect ending 20 replaced @ "$page1"
rw_button $ENDING_QUIT
rw_expect_exit 15 "a click on the ending screen's button"
rw_finish
