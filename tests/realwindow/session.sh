#!/usr/bin/env bash
# A child's whole session with the mouse, checked on the screen and in the saved page files: the intro,
# OK, a fill in the default colour 29, family 2003 with shade 2010 and a fill in colour 87, Down and Up
# (page 1 saved with both fills), Clear, another fill, About and its OK, Q, the ending screen's button,
# exit code 0; afterwards the files hold exactly the fills made and nothing else changed.
source "$(dirname "$0")/realwindow.sh"
source "$(dirname "$0")/layout.sh"
rw_setup session
rw_areas 3
a=${RW_AREAS[0]} b=${RW_AREAS[1]} c=${RW_AREAS[2]}
echo "areas of page 1 clicked: $a $b $c"
seed_marker=$(od -An -tu2 -j6 -N2 "$RW_SEED_PAGE" | tr -d ' ')
rw_start

rw_expect intro 20 covered @
rw_button $OK_INTRO
rw_expect page1 20 page @ "$RW_SEED_PAGE"
page1=$RW_LAST
rw_check "page 1 shows its title" varied "$page1" "$TITLE_BOX" 3

rw_click ${a/,/ }
rw_expect fill-29 30 page @ "$RW_SEED_PAGE" "fill:$a,29"
rw_check "the clicked point shows colour 29" pixel "$RW_LAST" ${a/,/ } "$RGB_29"

rw_button $FAMILY_2003
rw_button $SHADE_2010
rw_expect new-family 10 differ @ "$RW_LAST" "${SHADE_2010// /,}"
rw_check "the shade buttons show the new family" differ "$RW_LAST" "$page1" "15,109,64,584"
rw_click ${b/,/ }
rw_expect fill-87 30 page @ "$RW_SEED_PAGE" "fill:$a,29" "fill:$b,87"
rw_check "the clicked point shows colour 87" pixel "$RW_LAST" ${b/,/ } "$RGB_87"
filled=$RW_LAST

rw_button $DOWN
rw_expect page2 20 differ @ "$page1" "$TITLE_BOX"
rw_check "page 2 shows another picture" differ "$RW_LAST" "$page1" "$PAGE_BOX"
rw_check "leaving page 1 saved both fills" \
    file "$RW_WORK/SaveQZ20/p0001.q20" "$RW_SEED_PAGE" 0 "fill:$a,29" "fill:$b,87"

rw_button $UP
rw_expect page1-again 20 same @ "$filled"
rw_check "leaving page 2 saved it untouched" \
    file "$RW_WORK/SaveQZ20/p0002.q20" "$PINTALOO_DATA/SaveQZ20/p0002.q20" any

rw_button $CLEAR
rw_expect cleared 30 page @ "$RW_SEED_PAGE"
rw_check "the cleared point shows grey again" pixel "$RW_LAST" ${a/,/ } "239,239,239"

rw_click ${c/,/ }
rw_expect fill-after-clear 30 page @ "$RW_SEED_PAGE" "fill:$c,87"
before_about=$RW_LAST

rw_button $INFO
rw_expect about 20 only-within @ "$before_about" "$ABOUT_BOX"
rw_button $ABOUT_OK
rw_soft "the colouring screen shows whole again after About" rw_expect about-closed 20 same @ "$before_about"

rw_key q
rw_expect ending 20 replaced @ "$before_about"
rw_expect_running "before the ending screen's button was pressed"
rw_button $ENDING_QUIT
rw_expect_exit 10 "a click on the ending screen's button"

rw_check "Quit saved page 1 with the fill made after the clear" \
    file "$RW_WORK/SaveQZ20/p0001.q20" "$RW_SEED_PAGE" 0 "fill:$a,29" "fill:$b,87" clear "fill:$c,87"
rw_check "page 2 holds no fill" file "$RW_WORK/SaveQZ20/p0002.q20" "$PINTALOO_DATA/SaveQZ20/p0002.q20" "$(
    od -An -tu2 -j6 -N2 "$PINTALOO_DATA/SaveQZ20/p0002.q20" | tr -d ' ')"
for page in "$PINTALOO_DATA"/SaveQZ20/*.q20; do
    name=$(basename "$page")
    case "$name" in p0001.q20 | p0002.q20) continue ;; esac
    cmp -s "$page" "$RW_WORK/SaveQZ20/$name" || rw_fail "$name changed though its page was never shown"
done
echo "ok: the other page files are unchanged"
[ "$(od -An -tx1 "$RW_WORK/printer.dta" 2>/dev/null | tr -d ' ')" = "00000000" ] ||
    rw_fail "printer.dta does not hold four zero bytes"
[ ! -e "$RW_WORK/log.txt" ] || rw_fail "a normal run wrote log.txt"
echo "ok: printer.dta created, no log"
rw_finish
