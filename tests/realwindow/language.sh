#!/usr/bin/env bash
# The program in the family's language:  language.sh LOCALE SETTING EXPECTED
# The session's locale is LOCALE (made for the scenario), the parents' settings file says
# language=SETTING ("-": there is no settings file), and the screens must be EXPECTED's: the title of
# each of the 26 pages, the About picture, the print dialog and the ending screen's words, compared
# pixel for pixel with EXPECTED's reference crops; the ending screen's button ends the program with
# exit code 0.
source "$(dirname "$0")/realwindow.sh"
source "$(dirname "$0")/layout.sh"
source "$(dirname "$0")/language_screens.sh"
[ $# -eq 3 ] || { echo "usage: $0 LOCALE SETTING EXPECTED" >&2; exit 2; }
locale=$1 setting=$2 expected=$3
rw_setup "language-${locale%%.*}-$setting"
lang_system_locale "$locale"
# The print dialog's note names the Pictures folder: one path for every run (never written, as the
# dialog is left with Escape), and a print server that is not there, so the PDF file is the only
# destination.
rw_pdf_only
export XDG_PICTURES_DIR=/pics
if [ "$setting" != - ]; then
    mkdir -p "$RW_WORK/config/pintaloo"
    printf '# the family speaks another language than the computer\nlanguage=%s\n' "$setting" \
        >"$RW_WORK/config/pintaloo/settings"
fi

rw_start
rw_expect intro 20 covered @
rw_key Return
rw_expect page1 20 page @ "$RW_SEED_PAGE"
lang_titles "$expected"
lang_about "$expected"
lang_print_dialog "$expected" linux
lang_ending "$expected"
# The settings file is read as a whole or not at all: a complaint means its language= was not taken.
if grep -a 'settings:' "$RW_ART/program.log" >&2; then
    rw_soft_fail "the program did not take the settings file's language=$setting"
fi
rw_finish
