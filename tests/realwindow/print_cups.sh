#!/usr/bin/env bash
# Printing in the product against a private CUPS server: the dialog opens on the server's default
# queue in landscape, Enter sends one landscape PDF page that shows the page framed in black on white
# paper; the PDF file destination writes a new file in the pictures folder; Escape prints nothing; a
# queue that refuses jobs, and one that is stopped, shows a notice with the reason until Enter; a server that is gone leaves the
# PDF file; neither changes the page or crashes anything.
source "$(dirname "$0")/realwindow.sh"
source "$(dirname "$0")/layout.sh"
source "$(dirname "$0")/cups_server.sh"
for tool in cupsd lpadmin lpstat cupsreject cupsaccept cupsdisable pdftoppm pdfinfo; do
    command -v "$tool" >/dev/null 2>&1 || PATH="$PATH:/usr/sbin"
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
rw_setup print-cups
trap 'cups_stop; rw_cleanup' EXIT
cups_start "$RW_WORK/cups" || rw_fail "the private CUPS server did not start"
# Nothing of the machine's own printing set-up may choose another queue.
unset PRINTER LPDEST
export HOME="$RW_WORK/home" XDG_PICTURES_DIR="$RW_WORK/pictures"
mkdir -p "$HOME"
# print_check WHAT PDF SCREENSHOT: the PDF shows the screenshot's page as printed.
print_check() {
    local output
    output=$(python3 "$RW_HERE/print_check.py" "$2" "$3" 2>&1) || rw_fail "$1: $output"
    echo "ok: $1: $output"
}
# The dialog's first list row, chosen (orange), and its Print button.
ROW1_PIXEL="200 226"
CHOSEN="255,164,27"
PRINT_BUTTON="180 604 320 90"
# The face of the OK button of the notice that says why a picture was not printed.
NOTICE_OK_PIXEL="370 620"
NOTICE_GREEN="60,190,80"

jobs_now() { find "$CUPS_JOBS" -name 'job-*.pdf' | wc -l; }
# wait_for_job N: until the server has handed N jobs to the device (30 s); the newest in RW_JOB.
wait_for_job() {
    local i
    for i in $(seq 300); do
        [ "$(jobs_now)" -ge "$1" ] && break
        sleep 0.1
    done
    RW_JOB=$(ls -t "$CUPS_JOBS"/job-*.pdf 2>/dev/null | head -n 1)
    [ "$(jobs_now)" -ge "$1" ] || rw_fail "job $1 did not reach the printer: $(lpstat -h "$CUPS_SERVER" -W all -o 2>&1)"
}

rw_areas 1
a=${RW_AREAS[0]}
rw_start
rw_fill_on_page1 20 "$a"
page=$RW_LAST

rw_key p
rw_expect dialog 20 pixel @ $ROW1_PIXEL "$CHOSEN"
rw_button $PRINT_BUTTON
wait_for_job 1
rw_expect after-print 20 same @ "$page"
print_check "the job is the page, framed, on white paper" "$RW_JOB" "$page"
rw_check "the page on the screen was saved before the job" \
    file "$RW_WORK/SaveQZ20/p0001.q20" "$RW_SEED_PAGE" 0 "fill:$a,29"

rw_key p
rw_expect dialog-again 20 pixel @ $ROW1_PIXEL "$CHOSEN"
rw_key Down
rw_key Return
rw_wait_pdf 100 "$XDG_PICTURES_DIR"
[ -n "$pdf" ] || rw_fail "no PDF file in $XDG_PICTURES_DIR"
rw_expect after-file 20 same @ "$page"
print_check "the PDF file is the page too" "$pdf" "$page"

rw_key p
rw_expect dialog-to-cancel 20 pixel @ $ROW1_PIXEL "$CHOSEN"
rw_key Escape
rw_expect after-cancel 20 same @ "$page"
cupsreject -h "$CUPS_SERVER" pintaloo-test || rw_fail "cupsreject failed"
rw_key p
rw_expect dialog-refusing 20 pixel @ $ROW1_PIXEL "$CHOSEN"
rw_key Return
# The parent is told why, in the dialog's look, until Enter.
rw_expect refused-notice 20 pixel @ $NOTICE_OK_PIXEL "$NOTICE_GREEN"
grep -q "does not take jobs" "$RW_ART/program.log" || rw_fail "the refusal's reason was not given"
rw_key Return
rw_expect after-refused 20 same @ "$page"
# A stopped queue would keep the job: the parent is told instead.
cupsaccept -h "$CUPS_SERVER" pintaloo-test || rw_fail "cupsaccept failed"
cupsdisable -h "$CUPS_SERVER" pintaloo-test || rw_fail "cupsdisable failed"
rw_key p
rw_expect dialog-stopped 20 pixel @ $ROW1_PIXEL "$CHOSEN"
rw_key Return
rw_expect stopped-notice 20 pixel @ $NOTICE_OK_PIXEL "$NOTICE_GREEN"
grep -q "the printer is stopped" "$RW_ART/program.log" || rw_fail "the stopped queue's reason was not given"
rw_key Return
rw_expect after-stopped 20 same @ "$page"
cups_stop
rw_key p
rw_expect dialog-no-server 20 pixel @ $ROW1_PIXEL "$CHOSEN"
rw_key Return
rw_expect after-no-server 20 same @ "$page"
rw_expect_running "after printing with the server gone"
[ "$(jobs_now)" -eq 1 ] || rw_fail "$(jobs_now) jobs reached the printer, expected 1"
[ "$(find "$XDG_PICTURES_DIR" -name '*.pdf' | wc -l)" -eq 2 ] ||
    rw_fail "the print with no server should have made the second PDF file"

rw_key q
rw_expect ending 20 replaced @ "$page"
rw_key Return
rw_expect_exit 10 "leaving the ending screen"
rw_finish
