#!/usr/bin/env bash
# A logout that is asked about and then called off (WM_QUERYENDSESSION, then WM_ENDSESSION with
# FALSE, sent by a small Windows program of the build's tests) keeps the child's colouring on disk
# at the question, and the program goes on as before: another fill shows, Q ends it normally.
source "$(dirname "$0")/wine.sh"
query_tool="${PINTALOO_WINDOWS_BUILD:-}/tests/pintaloo_query_session.exe"
wn_require
[ -f "$query_tool" ] || { echo "skipped: $query_tool is not built (googletest sources missing?)"; exit 77; }
wn_setup session-query
rw_areas 2
a=${RW_AREAS[0]} b=${RW_AREAS[1]}
page="$WN_APPDATA/SaveQZ20/p0001.q20"
wn_start
rw_fill_on_page1 30 "$a"
rw_unsave_page1 "$a" "$page"

"$(wn_loader "$query_tool")" "$query_tool" >"$RW_ART/query.log" 2>&1
code=$?
grep -v '^ALSA' "$RW_ART/query.log"
case $code in
    0) echo "ok: the window answered TRUE" ;;
    2) rw_fail "the query tool found no window of the program" ;;
    *) rw_fail "the window did not answer TRUE (exit code $code)" ;;
esac
rw_check "the question saved page 1 with its fill" file "$page" "$RW_SEED_PAGE" 0 "fill:$a,29"

sleep 2
rw_expect_running "after the session was asked about and went on"
xdotool search --name "^$RW_TITLE\$" >/dev/null 2>&1 || rw_fail "the window is gone after the session went on"
rw_click ${b/,/ }
rw_expect second-fill 30 page @ "$RW_SEED_PAGE" "fill:$a,29" "fill:$b,29"
filled=$RW_LAST
rw_key q
rw_expect ending 20 replaced @ "$filled"
rw_button $ENDING_QUIT
rw_expect_exit 15 "a click on the ending screen's button"
rw_check "Quit saved page 1 with both fills" file "$page" "$RW_SEED_PAGE" 0 "fill:$a,29" "fill:$b,29"
rw_finish
