#!/usr/bin/env bash
# Undo on Windows, across a restart: a fill, Ctrl+Z and Ctrl+Y; a second fill, Clear, Down, Quit;
# a new start on page 1, Ctrl+Z (the coloured page back), Backspace (one fill fewer). The history
# lives beside the pages in %APPDATA%\Pintaloo\SaveQZ20\.history.
source "$(dirname "$0")/wine.sh"
wn_setup undo
rw_areas 2
a=${RW_AREAS[0]} b=${RW_AREAS[1]}
wn_start
rw_expect intro 30 covered @
rw_key Return
rw_expect page1 20 page @ "$RW_SEED_PAGE"
rw_click ${a/,/ }
rw_expect fill-a 30 page @ "$RW_SEED_PAGE" "fill:$a,29"
rw_key ctrl+z
rw_expect fill-undone 10 page @ "$RW_SEED_PAGE"
rw_key ctrl+y
rw_expect fill-redone 10 page @ "$RW_SEED_PAGE" "fill:$a,29"
rw_click ${b/,/ }
rw_expect fill-b 30 page @ "$RW_SEED_PAGE" "fill:$a,29" "fill:$b,29"
rw_button $CLEAR
rw_expect cleared 30 page @ "$RW_SEED_PAGE"
rw_button $DOWN
rw_expect page2 20 differ @ "$RW_LAST" "$TITLE_BOX"
rw_key q
rw_expect ending 20 replaced @ "$RW_LAST"
rw_button $ENDING_QUIT
rw_expect_exit 20 "a click on the ending screen's button"
[ -s "$WN_APPDATA/SaveQZ20/.history/p0001.undo" ] || rw_fail "page 1 has no history beside it in %APPDATA%"
echo "ok: page 1's history is in %APPDATA%\\Pintaloo\\SaveQZ20\\.history\\p0001.undo"

wn_start
rw_expect intro-again 30 covered @
rw_key Return
rw_expect page1-cleared 20 page @ "$RW_SEED_PAGE"
rw_key ctrl+z
rw_expect clear-undone-after-restart 10 page @ "$RW_SEED_PAGE" "fill:$a,29" "fill:$b,29"
rw_key BackSpace
rw_expect backspace 10 page @ "$RW_SEED_PAGE" "fill:$a,29"
rw_key q
rw_expect ending-again 20 replaced @ "$RW_LAST"
rw_button $ENDING_QUIT
rw_expect_exit 20 "the second session's ending screen"
rw_check "Quit saved page 1 with the one fill left" file "$WN_APPDATA/SaveQZ20/p0001.q20" "$RW_SEED_PAGE" 0 "fill:$a,29"
rw_finish
