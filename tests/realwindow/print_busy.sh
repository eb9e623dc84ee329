#!/usr/bin/env bash
# Keys and clicks made while a print job runs have no effect afterwards, though they wait in the
# window system's queue rather than the program's: the second click of a double-click on Print, "c"
# 40 ms after Enter, Down after Enter. The page on the screen and page 1 stay as they were. The print
# server is one that is not there, so the job is the PDF file, the dialog's only destination.
source "$(dirname "$0")/realwindow.sh"
source "$(dirname "$0")/layout.sh"
command -v python3 >/dev/null 2>&1 || { echo "skipped: python3 is not installed"; exit 77; }
rw_setup print-busy
rw_pdf_only
# The dialog's first list row, chosen (orange), and its Print button.
ROW1_PIXEL="200 226"
CHOSEN="255,164,27"
PRINT_X=340
PRINT_Y=649

rw_first_fill
a=$RW_FILLED
page=$RW_LAST
pdfs() { find "$XDG_PICTURES_DIR" -name 'Pintaloo *.pdf' | wc -l; }
# printed N WHAT: the Nth PDF file is there, and the screen and page 1 are as before.
printed() {
    local i
    for i in $(seq 100); do
        [ "$(pdfs)" -ge "$1" ] && break
        sleep 0.1
    done
    [ "$(pdfs)" -ge "$1" ] || rw_fail "$2: no PDF file $1 in $XDG_PICTURES_DIR"
    rw_expect "after-$2" 20 same @ "$page"
}

rw_key p
rw_expect dialog-double-click 20 pixel @ $ROW1_PIXEL "$CHOSEN"
xdotool mousemove --sync $PRINT_X $PRINT_Y click --repeat 2 --delay 60 1 || rw_fail "xdotool could not double-click"
printed 1 double-click

rw_key p
rw_expect dialog-enter-c 20 pixel @ $ROW1_PIXEL "$CHOSEN"
xdotool key Return sleep 0.04 key c || rw_fail "xdotool could not press Enter and c"
printed 2 enter-c

rw_key p
rw_expect dialog-enter-down 20 pixel @ $ROW1_PIXEL "$CHOSEN"
xdotool key Return key Down || rw_fail "xdotool could not press Enter and Down"
printed 3 enter-down
rw_expect_running "after three prints"

rw_key q
rw_expect ending 20 replaced @ "$page"
rw_key Return
rw_expect_exit 10 "leaving the ending screen"
rw_check "page 1 kept its fill through the prints" \
    file "$RW_WORK/SaveQZ20/p0001.q20" "$RW_SEED_PAGE" 0 "fill:$a,29"
rw_finish
