#!/usr/bin/env bash
# A close request that is not Quit (the window manager's close button) still keeps the child's
# colouring: the ending screen shows, its button ends the program with exit code 0, and page 1 holds
# the fill.
source "$(dirname "$0")/realwindow.sh"
source "$(dirname "$0")/layout.sh"
rw_setup close-saves
rw_first_fill
a=$RW_FILLED
filled=$RW_LAST
rw_unsave_page1 "$a"
[ -x "${REALWINDOW_SEND_CLOSE:-}" ] || { echo "skipped: no close-request helper"; exit 77; }
"$REALWINDOW_SEND_CLOSE" "$RW_WINDOW" || rw_fail "could not send the close request"
sleep 1
rw_expect_running "at once on the close request"
rw_expect ending 20 replaced @ "$filled"
rw_button $ENDING_QUIT
rw_expect_exit 10 "a click on the ending screen's button"
rw_check "the close saved page 1 with its fill" \
    file "$RW_WORK/SaveQZ20/p0001.q20" "$RW_SEED_PAGE" 0 "fill:$a,29"
rw_finish
