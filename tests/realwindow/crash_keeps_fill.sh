#!/usr/bin/env bash
# A crash after a fill (SIGKILL, as a power cut or an out-of-memory kill ends the program: no save
# at the end) costs nothing of the colouring once a few quiet seconds have passed: page 1 holds the
# fill without a page move or Quit.
source "$(dirname "$0")/realwindow.sh"
source "$(dirname "$0")/layout.sh"
rw_setup crash-keeps-fill
rw_first_fill
a=$RW_FILLED
sleep 3
rw_expect_running "three seconds after the fill"
kill -KILL "$RW_PID"
wait "$RW_PID" 2>/dev/null || true
RW_PID=""
rw_check "page 1 holds the fill made three seconds before the kill" \
    file "$RW_WORK/SaveQZ20/p0001.q20" "$RW_SEED_PAGE" 0 "fill:$a,29"
rw_finish
