#!/usr/bin/env bash
# Setup's language under Wine, which takes the Windows UI language from LANG/LC_ALL: an installer
# with the generated strings (the test's small German and Portuguese catalogues) picks the language
# of the UI language, or of its primary language (de-AT: German, pt-BR: Portuguese), and English
# for a language without a catalogue. Needs no X screen: the installer ends in its .onInit.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
source "$here/bare_prefix.sh"
bare_prefix_require makensis msgfmt python3 iconv
bare_prefix_boot

python3 "$root/packaging/windows/nsis_strings.py" build "$root/packaging/windows/strings.nsh.in" \
    "$root/tests/packaging/fixtures" "$work/strings.nsh"
makensis -V2 -WX "-DOUTFILE=$work/language.exe" "-DSTRINGS=$work/strings.nsh" "$here/installer_language.nsi"

failed=0
# locale | the language id NSIS chose | our text in it
while IFS='|' read -r locale id text; do
    rm -f "$work/language.txt"
    LANG=$locale LC_ALL=$locale timeout 120 wine "$work/language.exe" >/dev/null 2>&1 || true
    got=$(iconv -f UTF-16LE -t UTF-8 "$work/language.txt" 2>/dev/null || echo "(no language.txt)")
    if [ "$got" = "$id $text" ]; then
        echo "ok: $locale: $got"
    else
        echo "FAIL: $locale: \"$got\", not \"$id $text\""
        failed=1
    fi
done <<'TABLE'
de_DE.UTF-8|1031|Pintaloo "starten"
de_AT.UTF-8|1031|Pintaloo "starten"
pt_PT.UTF-8|2070|Iniciar o Pintaloo
pt_BR.UTF-8|2070|Iniciar o Pintaloo
fr_FR.UTF-8|1033|Start Pintaloo
en_GB.UTF-8|1033|Start Pintaloo
C|1033|Start Pintaloo
TABLE
exit $failed
