#!/usr/bin/env bash
# The end of the Windows session (WM_QUERYENDSESSION, then WM_ENDSESSION, as Wine's wineboot sends
# them at logout) keeps the child's colouring: the page is saved before the window procedure returns,
# since Windows may end the process right after.
source "$(dirname "$0")/wine.sh"
wn_setup session-end
rw_areas 1
a=${RW_AREAS[0]}
wn_start
rw_fill_on_page1 30 "$a"
rw_unsave_page1 "$a" "$WN_APPDATA/SaveQZ20/p0001.q20"
wineboot --end-session --force >"$RW_ART/end-session.log" 2>&1
rw_ends_within 20 || rw_fail "the program still runs 20 s after the session ended"
RW_PID=""
rw_check "the end of the session saved page 1 with its fill" \
    file "$WN_APPDATA/SaveQZ20/p0001.q20" "$RW_SEED_PAGE" 0 "fill:$a,29"
rw_finish
