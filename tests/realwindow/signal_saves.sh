#!/usr/bin/env bash
# A signal that ends the session (SIGHUP: the terminal closed; SIGINT; SIGTERM: a logout or a
# shutdown) keeps the child's colouring and ends the product within a second with exit code 0,
# without waiting on the ending screen: page 1 holds the fill.
# Usage: signal_saves.sh HUP|INT|TERM
source "$(dirname "$0")/realwindow.sh"
source "$(dirname "$0")/layout.sh"
signal=${1:?HUP, INT or TERM}
rw_setup "signal-saves-$signal"
rw_first_fill
a=$RW_FILLED
rw_unsave_page1 "$a"
kill -"$signal" "$RW_PID"
rw_expect_exit 1 "SIG$signal"
rw_check "SIG$signal saved page 1 with its fill" \
    file "$RW_WORK/SaveQZ20/p0001.q20" "$RW_SEED_PAGE" 0 "fill:$a,29"
rw_finish
