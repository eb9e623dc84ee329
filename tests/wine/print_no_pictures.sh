#!/usr/bin/env bash
# A Windows account whose Pictures folder is not there (a fresh account; a Wine prefix whose home
# has none): the print dialog's PDF file still goes into the user's Pictures folder, which the
# system makes when asked, and the note names that folder (the note and the save ask alike).
source "$(dirname "$0")/wine.sh"
wn_require
rw_setup wine-print-no-pictures
trap wn_cleanup EXIT
# No printers, so the PDF file is the dialog's only destination.
rw_pdf_only
wn_prefix
# The Pictures folder the account names, and nothing there.
wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders' \
    /v 'My Pictures' /t REG_EXPAND_SZ /d 'C:\family\Bilder' /f >>"$RW_ART/wine-run.log" 2>&1 \
    || rw_fail "could not set the Pictures folder in the prefix"
wineserver -w
pictures="$WINEPREFIX/drive_c/family/Bilder"
rm -rf "$WINEPREFIX/drive_c/family"
ROW1_PIXEL="200 226"
CHOSEN="255,164,27"

wn_start
rw_expect intro 30 covered @
rw_key Return
rw_expect page1 20 page @ "$RW_SEED_PAGE"
page=$RW_LAST
rw_key p
rw_expect dialog 20 pixel @ $ROW1_PIXEL "$CHOSEN"
rw_key Return
rw_wait_pdf 200 "$pictures"
[ -n "$pdf" ] || rw_fail "no PDF file in the Pictures folder C:\\family\\Bilder (made: $(ls -d "$pictures" 2>&1))"
echo "ok: the PDF file went into the Pictures folder the system made: ${pdf#"$WINEPREFIX/"}"
rw_expect after-file 20 same @ "$page"
rw_key q
rw_expect ending 20 replaced @ "$page"
rw_button $ENDING_QUIT
rw_expect_exit 15 "a click on the ending screen's button"
rw_finish
