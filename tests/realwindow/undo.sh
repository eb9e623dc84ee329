#!/usr/bin/env bash
# Taking a change back with the keys, checked on the screen and in the files: a fill, Ctrl+Z (the
# page as before), Ctrl+Y (the fill again); a second fill, Clear, Ctrl+Z (the coloured page back);
# Clear again, Down, Quit, a new start, back on page 1, Ctrl+Z (coloured again); Backspace while a
# fill runs does nothing.
source "$(dirname "$0")/realwindow.sh"
source "$(dirname "$0")/layout.sh"
rw_setup undo
rw_areas 2
a=${RW_AREAS[0]} b=${RW_AREAS[1]}
echo "areas of page 1 clicked: $a $b"
rw_start
rw_expect intro 20 covered @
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
rw_key ctrl+z
rw_expect clear-undone 10 page @ "$RW_SEED_PAGE" "fill:$a,29" "fill:$b,29"

rw_button $CLEAR
rw_expect cleared-again 30 page @ "$RW_SEED_PAGE"
rw_button $DOWN
rw_expect page2 20 differ @ "$RW_LAST" "$TITLE_BOX"
rw_key q
rw_expect ending 20 replaced @ "$RW_LAST"
rw_button $ENDING_QUIT
rw_expect_exit 10 "a click on the ending screen's button"
[ -s "$RW_WORK/SaveQZ20/.history/p0001.undo" ] || rw_fail "page 1 has no history file beside it"
echo "ok: page 1's history is kept in SaveQZ20/.history/p0001.undo"
rw_check "the page file holds the cleared page" file "$RW_WORK/SaveQZ20/p0001.q20" "$RW_SEED_PAGE" 1

rw_start
rw_expect intro-again 20 covered @
rw_key Return
rw_expect page1-cleared 20 page @ "$RW_SEED_PAGE"
rw_key ctrl+z
rw_expect clear-undone-after-restart 10 page @ "$RW_SEED_PAGE" "fill:$a,29" "fill:$b,29"

# A new colour over the biggest area, and Backspace while its fill runs: the key is dropped.
rw_button $FAMILY_2003
rw_button $SHADE_2010
rw_click ${a/,/ }
rw_key BackSpace
rw_expect backspace-during-fill 30 page @ "$RW_SEED_PAGE" "fill:$a,29" "fill:$b,29" "fill:$a,87"
rw_key BackSpace
rw_expect backspace-after-fill 10 page @ "$RW_SEED_PAGE" "fill:$a,29" "fill:$b,29"
rw_key ctrl+shift+z
rw_expect ctrl-shift-z 10 page @ "$RW_SEED_PAGE" "fill:$a,29" "fill:$b,29" "fill:$a,87"

rw_key q
rw_expect ending-again 20 replaced @ "$RW_LAST"
rw_button $ENDING_QUIT
rw_expect_exit 10 "the second session's ending screen"
rw_check "Quit saved page 1 with the fills" \
    file "$RW_WORK/SaveQZ20/p0001.q20" "$RW_SEED_PAGE" 0 "fill:$a,29" "fill:$b,29" "fill:$a,87"
rw_finish
