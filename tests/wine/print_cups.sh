#!/usr/bin/env bash
# Printing on Windows goes through the system's printers: under Wine those are the CUPS queues, so
# a private CUPS server's queue is listed by EnumPrintersW in the program's own dialog, Enter prints
# the page on the printer's device context (StartDoc, StretchDIBits), and the job reaches the queue
# as one landscape page. The dialog's PDF file is written in the user's Pictures folder and shows the
# page framed on its sheet.
source "$(dirname "$0")/wine.sh"
source "$(dirname "$0")/../realwindow/cups_server.sh"
for tool in cupsd lpadmin lpstat; do
    command -v "$tool" >/dev/null 2>&1 || PATH="$PATH:/usr/sbin"
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
wn_require
rw_setup wine-print-cups
trap 'cups_stop; wn_cleanup' EXIT
cups_start "$RW_WORK/cups" || rw_fail "the private CUPS server did not start"
unset PRINTER LPDEST
# Wine links the user's Pictures folder to the home's: a home of the scenario's own.
export HOME="$RW_WORK/home"
mkdir -p "$HOME"
# The prefix is made with the server there, so Wine lists its queues.
wn_prefix
ROW1_PIXEL="200 226"
CHOSEN="255,164,27"
PRINT_BUTTON="180 604 320 90"

rw_areas 1
a=${RW_AREAS[0]}
wn_start
rw_fill_on_page1 30 "$a"
page=$RW_LAST
rw_key p
rw_expect dialog 20 pixel @ $ROW1_PIXEL "$CHOSEN"
rw_button $PRINT_BUTTON
for i in $(seq 300); do
    job=$(ls "$CUPS_JOBS"/job-*.pdf 2>/dev/null | head -n 1)
    [ -n "$job" ] && break
    sleep 0.1
done
[ -n "$job" ] || rw_fail "no job reached the queue: $(lpstat -h "$CUPS_SERVER" -W all -o 2>&1)"
rw_expect after-print 20 same @ "$page"
head -c 64 "$job" | tr -d '\0' >"$RW_ART/job-head.txt"
echo "ok: a job of $(stat -c %s "$job") bytes reached the queue ($(head -c 20 "$job" | tr -dc '[:print:]'))"
pages=$(grep -ac '^%%Page:' "$job" || true)
[ "$pages" = 1 ] || rw_fail "the job has $pages pages, not one"
grep -aq 'Landscape\|%%Orientation: Landscape\|%%PageOrientation: Landscape' "$job" || rw_fail "the page is not landscape"
echo "ok: one landscape page"

rw_key p
rw_expect dialog-again 20 pixel @ $ROW1_PIXEL "$CHOSEN"
rw_key Down
rw_key Return
rw_wait_pdf 200 "$HOME" "$WN_USER_DIR"
[ -n "$pdf" ] || rw_fail "no PDF file in the Pictures folder"
rw_expect after-file 20 same @ "$page"
output=$(python3 "$RW_HERE/print_check.py" "$pdf" "$page" 2>&1) || rw_fail "the PDF file: $output"
echo "ok: the PDF file ($(stat -c %s "$pdf") bytes) is the page on its sheet: $output"
rw_key q
rw_expect ending 20 replaced @ "$page"
rw_button $ENDING_QUIT
rw_expect_exit 15 "a click on the ending screen's button"
rw_finish
