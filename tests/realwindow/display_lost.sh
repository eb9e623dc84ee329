#!/usr/bin/env bash
# Losing the display during colouring keeps the child's colouring: the program saves page 1 with its
# fill and ends with exit code 0. The X server killed, the program's connection killed by another
# client (xdotool windowkill), or its window destroyed by another client (xdotool windowclose, after
# which the program's requests on the window fail with BadWindow).
# Usage: display_lost.sh xserver|windowkill|windowclose
source "$(dirname "$0")/realwindow.sh"
source "$(dirname "$0")/layout.sh"
how=${1:?xserver, windowkill or windowclose}
rw_setup "display-lost-$how"
rw_first_fill
a=$RW_FILLED
rw_unsave_page1 "$a"
case "$how" in
    xserver)
        kill -KILL "$RW_XVFB_PID"
        RW_XVFB_PID=""
        ;;
    windowkill) xdotool windowkill "$RW_WINDOW" || rw_fail "xdotool windowkill failed" ;;
    windowclose) xdotool windowclose "$RW_WINDOW" || rw_fail "xdotool windowclose failed" ;;
    *) rw_fail "unknown way to lose the display: $how" ;;
esac
rw_expect_exit 5 "$how"
grep -q "the page is kept" "$RW_ART/program.log" || rw_fail "the program did not say why it ended"
rw_check "$how saved page 1 with its fill" \
    file "$RW_WORK/SaveQZ20/p0001.q20" "$RW_SEED_PAGE" 0 "fill:$a,29"
rw_finish
