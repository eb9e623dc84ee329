#!/usr/bin/env bash
# Printing short of memory: the program runs under `ulimit -v LIMIT_KB` and prints page 1 to a PDF
# file. The page on the screen is on disk before the job starts; the job either writes its file or
# ends with the notice that says memory ran short (at 200 MB the sheet's pixels and the document do
# not both fit), and the program goes on either way.
source "$(dirname "$0")/realwindow.sh"
source "$(dirname "$0")/layout.sh"
command -v python3 >/dev/null 2>&1 || { echo "skipped: python3 is not installed"; exit 77; }
limit=${1:?the address space limit in KB}
rw_setup "print-memory-$limit"
rw_pdf_only
ROW1_PIXEL="200 226"
CHOSEN="255,164,27"
NOTICE_OK_PIXEL="370 620"
NOTICE_GREEN="60,190,80"

RW_ULIMIT_V=$limit rw_first_fill
a=$RW_FILLED
page=$RW_LAST
rw_key p
rw_expect dialog 20 pixel @ $ROW1_PIXEL "$CHOSEN"
rw_key Return
rw_settle printed-or-not
if [ -n "$(find "$XDG_PICTURES_DIR" -name '*.pdf')" ]; then
    echo "ok: the document fitted under $limit KB"
    rw_expect back 20 same @ "$page"
else
    rw_expect notice 30 pixel @ $NOTICE_OK_PIXEL "$NOTICE_GREEN"
    grep -q "out of memory; the picture was not printed" "$RW_ART/program.log" ||
        rw_fail "stderr does not say that memory ran out"
    rw_key Return
    rw_expect back 20 same @ "$page"
fi
rw_expect_running "after a print under ulimit -v $limit"
rw_check "page 1 was saved before the job started" \
    file "$RW_WORK/SaveQZ20/p0001.q20" "$RW_SEED_PAGE" 0 "fill:$a,29"
rw_key q
rw_expect ending 20 replaced @ "$page"
rw_key Return
rw_expect_exit 10 "leaving the ending screen"
rw_finish
