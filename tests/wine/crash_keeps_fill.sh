#!/usr/bin/env bash
# A crash after a fill on Windows (the process killed, as a power cut ends it: no save at the end)
# costs nothing of the colouring once a few quiet seconds have passed: page 1 in %APPDATA% holds the
# fill without a page move or Quit.
source "$(dirname "$0")/wine.sh"
wn_setup crash_keeps_fill
rw_areas 1
a=${RW_AREAS[0]}
wn_start
rw_expect intro 30 covered @
rw_key Return
rw_expect page1 20 page @ "$RW_SEED_PAGE"
rw_click ${a/,/ }
rw_expect fill-a 30 page @ "$RW_SEED_PAGE" "fill:$a,29"
sleep 3
rw_expect_running "three seconds after the fill"
kill -KILL "$RW_PID"
wait "$RW_PID" 2>/dev/null || true
RW_PID=""
rw_check "page 1 holds the fill made three seconds before the kill" \
    file "$WN_APPDATA/SaveQZ20/p0001.q20" "$RW_SEED_PAGE" 0 "fill:$a,29"
rw_finish
