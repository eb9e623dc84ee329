#!/usr/bin/env bash
# The Windows build in the family's language:  language.sh LOCALE EXPECTED
# Wine gives Windows the user's UI language from the locale it runs in, so a prefix made and run
# with LANG=LOCALE is a Windows in that language. The title of each of the 26 pages, the About
# picture, the print dialog and the ending screen's words are compared with EXPECTED's reference
# crops, the very files the Linux build is compared with: the pictures are the program's own
# resources and the dialog's texts go through its own text renderer, so the screens are the same
# pixel for pixel. Only the dialog's note has a reference of its own, as it names the Windows
# Pictures folder (C:\pics here) and the printers answer there (Wine lists none).
[ $# -eq 2 ] || { echo "usage: $0 LOCALE EXPECTED" >&2; exit 2; }
locale=$1 expected=$2
# The 64-bit program on 64-bit Windows: wine.sh reads a first argument as another Windows.
set --
source "$(dirname "$0")/wine.sh"
source "$(dirname "$0")/../realwindow/language_screens.sh"
wn_require
rw_setup "wine-language-${locale%%.*}"
trap wn_cleanup EXIT
lang_system_locale "$locale"
# No printers (a print server that is not there when the prefix is made), so the PDF file is the
# dialog's only destination.
rw_pdf_only
wn_prefix
mkdir -p "$WINEPREFIX/drive_c/pics"
wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders' \
    /v 'My Pictures' /t REG_EXPAND_SZ /d 'C:\pics' /f >>"$RW_ART/wine-run.log" 2>&1 \
    || rw_fail "could not set the Pictures folder in the prefix"
wineserver -w

wn_start
rw_expect intro 30 covered @
rw_key Return
rw_expect page1 20 page @ "$RW_SEED_PAGE"
lang_titles "$expected"
lang_about "$expected"
lang_print_dialog "$expected" windows
lang_ending "$expected"
rw_finish
