# Shared by the language scenarios (the Linux build on a real window, the Windows build under Wine):
# the session's language from a locale made for the scenario, then the title strip of every page,
# the About picture, the print dialog and the ending screen's words cut out of the screen and compared, pixel for pixel, with
# the language's reference crops in tests/realwindow/language/ (the browser's scenario compares with
# the same files). Sourced after realwindow.sh and layout.sh.
#
# PINTALOO_UPDATE_LANGUAGE_SCREENS=1 writes the crops as the new references instead of comparing
# (look at every one before committing it).
LANG_SCREENS=${REALWINDOW_LANGUAGE_SCREENS:-$RW_HERE/language}
LANG_PAGES=26
# The print dialog's panel down to its last line, and that line: the note, which names the Pictures
# folder and says whether the printers answered, so each system has a reference of its own for it.
LANG_DIALOG_BOX="132,36,760,662"
LANG_NOTE_BOX="132,698,760,34"
# The band across the ending screen's top, where its words stand.
LANG_ENDING_BOX="0,0,1024,200"
# The dialog is up: its first list row (the PDF file, the only destination) chosen, in orange.
LANG_ROW1_PIXEL="200 226"
LANG_CHOSEN="255,164,27"

# lang_system_locale LOCALE: the session's language is LOCALE (de_DE.UTF-8, say) and nothing else:
# LANGUAGE, LC_ALL and LC_MESSAGES of the caller's session would come before it. The locale is
# compiled into a folder of the scenario's own (LOCPATH), as the C library and Wine only take a
# locale that exists; no root needed.
lang_system_locale() {
    local locale=$1
    command -v localedef >/dev/null 2>&1 || { echo "skipped: localedef is not installed"; exit 77; }
    [ -f "/usr/share/i18n/locales/${locale%%.*}" ] || {
        echo "skipped: the locale sources are not installed (Debian package locales; scripts/install-deps.sh test)"
        exit 77
    }
    export LOCPATH="$RW_WORK/locales"
    mkdir -p "$LOCPATH"
    # localedef says so (exit 1) when a locale's data has a warning; what counts is the locale made.
    localedef -i "${locale%%.*}" -f UTF-8 "$LOCPATH/$locale" >"$RW_ART/localedef.log" 2>&1
    [ -f "$LOCPATH/$locale/LC_MESSAGES/SYS_LC_MESSAGES" ] || [ -f "$LOCPATH/$locale/LC_CTYPE" ] \
        || rw_fail "localedef could not make $locale: $(tail -n 1 "$RW_ART/localedef.log")"
    unset LANGUAGE LC_ALL LC_MESSAGES
    export LANG=$locale
    [ "$(LC_ALL=$locale locale charmap 2>/dev/null)" = UTF-8 ] || rw_fail "the locale $locale made is not taken"
    echo "ok: LANG=$LANG, from a locale made in $LOCPATH"
}

# lang_crop SHOT X,Y,W,H OUT: the box of a screenshot as a PNG of its own.
lang_crop() {
    local x y w h
    IFS=, read -r x y w h <<<"$2"
    convert "$1" -crop "${w}x${h}+${x}+${y}" +repage -strip "$3" || rw_fail "could not cut $2 out of $1"
}

# lang_compare LANGUAGE WHAT IMAGE [BAND]: the crop against the reference LANGUAGE-WHAT.png (BAND:
# the image is a stack of bands that high, named in a difference). The crop is kept beside the
# screenshots either way.
lang_compare() {
    local language=$1 what=$2 image=$3 band=${4:-0}
    local reference="$LANG_SCREENS/$language-$what.png"
    cp "$image" "$RW_ART/$language-$what.png"
    if [ -z "${PINTALOO_UPDATE_LANGUAGE_SCREENS:-}" ] && [ ! -f "$reference" ]; then
        rw_soft_fail "$what: no reference $language-$what.png in $LANG_SCREENS (the crop is in $RW_ART;" \
                     "PINTALOO_UPDATE_LANGUAGE_SCREENS=1 makes it the reference)"
        return 0
    fi
    # Another language's screen that is still the English one was not translated (a catalogue or a
    # picture missing from the build), whatever its reference says; nor is it made a reference.
    local english="$LANG_SCREENS/en-$what.png"
    if [ "$language" != en ] && [ -f "$english" ] && $RW_CHECK matches "$image" "$english" >/dev/null 2>&1; then
        rw_soft_fail "$what: the English screen, not the $language one (the crop: $RW_ART/$language-$what.png)"
        return 0
    fi
    if [ -n "${PINTALOO_UPDATE_LANGUAGE_SCREENS:-}" ]; then
        mkdir -p "$LANG_SCREENS"
        cp "$image" "$reference"
        echo "updated: $reference"
        return 0
    fi
    rw_soft "$what: not as the $language reference (the crop: $RW_ART/$language-$what.png)" \
        rw_check "$what as the $language reference" matches "$image" "$reference" "$band"
}

# lang_titles LANGUAGE: from page 1 at rest, the title of every page (Down to the next), stacked in
# one picture, page 1 at the top; compared with LANGUAGE's titles.
lang_titles() {
    local language=$1 page previous=$RW_LAST
    local folder="$RW_WORK/titles-$language"
    rm -rf "$folder"
    mkdir -p "$folder"
    for page in $(seq 1 "$LANG_PAGES"); do
        if [ "$page" -gt 1 ]; then
            rw_key Down
            rw_expect "page$page" 20 differ @ "$previous" "$PAGE_BOX"
            previous=$RW_LAST
        fi
        lang_crop "$RW_LAST" "$TITLE_BOX" "$folder/$(printf '%02d' "$page").png"
    done
    convert "$folder"/*.png -append -strip "$folder.png" || rw_fail "could not stack the titles"
    lang_compare "$language" titles "$folder.png" 48
}

# lang_about LANGUAGE: I, the About picture compared, Escape.
lang_about() {
    local language=$1 before=$RW_LAST
    rw_key i
    rw_expect about 20 differ @ "$before" "$ABOUT_BOX"
    lang_crop "$RW_LAST" "$ABOUT_BOX" "$RW_WORK/about.png"
    lang_compare "$language" about "$RW_WORK/about.png"
    rw_key Escape
    rw_expect about-closed 10 same @ "$before"
}

# lang_print_dialog LANGUAGE SYSTEM: P, the dialog compared (its note with SYSTEM's), Escape; nothing
# is printed.
lang_print_dialog() {
    local language=$1 system=$2 before=$RW_LAST
    rw_key p
    rw_expect dialog 20 pixel @ $LANG_ROW1_PIXEL "$LANG_CHOSEN"
    lang_crop "$RW_LAST" "$LANG_DIALOG_BOX" "$RW_WORK/print.png"
    lang_crop "$RW_LAST" "$LANG_NOTE_BOX" "$RW_WORK/print-note.png"
    lang_compare "$language" print "$RW_WORK/print.png"
    lang_compare "$language" "print-note-$system" "$RW_WORK/print-note.png"
    rw_key Escape
    rw_expect dialog-closed 10 same @ "$before"
}

# lang_ending LANGUAGE: Q, the ending screen's words compared; the ending screen's button, and the
# program ends with exit code 0.
lang_ending() {
    local language=$1
    rw_key q
    rw_expect ending 20 replaced @ "$RW_LAST"
    lang_crop "$RW_LAST" "$LANG_ENDING_BOX" "$RW_WORK/ending.png"
    lang_compare "$language" ending "$RW_WORK/ending.png"
    rw_button $ENDING_QUIT
    rw_expect_exit 20 "a click on the ending screen's button"
}
