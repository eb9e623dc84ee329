#!/usr/bin/env bash
# The languages Windows asks for, as the program reads them (platform/language/win32/), under Wine,
# which takes the UI language from LANG/LC_ALL: the UI language's locale name with an underscore
# ("de_AT"), and en_US where the environment names no language; and the language the program then
# speaks: the UI language's when the build has its catalogue (po/<lang>.po), else English. The
# 64-bit and 32-bit builds both.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${PINTALOO_WINDOWS_BUILD:-}"
source "$(dirname "$0")/bare_prefix.sh"
bare_prefix_require
programs=()
for program in "$build/tests/pintaloo_language_preferences.exe" "$build/x86/tests/pintaloo_language_preferences.exe"; do
    [ -f "$program" ] && programs+=("$program")
done
[ ${#programs[@]} -gt 0 ] || { echo "skipped: pintaloo_language_preferences.exe is not built (make windows)"; exit 77; }
bare_prefix_boot

failed=0
# locale | the first language asked for | the language of its catalogue
while IFS='|' read -r locale first language; do
    speaks=en
    [ -f "$root/po/$language.po" ] && speaks=$language
    want="$first language: $speaks"
    for program in "${programs[@]}"; do
        output=$(LANG=$locale LC_ALL=$locale timeout 120 wine "$program" 2>/dev/null | tr -d '\r' || true)
        got="$(head -n 1 <<<"$output") $(grep '^language: ' <<<"$output" || true)"
        if [ "$got" = "$want" ]; then
            echo "ok: $locale: $want ($(basename "$(dirname "$(dirname "$program")")"))"
        else
            echo "FAIL: $locale: \"$got\", not \"$want\" ($program)"
            failed=1
        fi
    done
done <<'TABLE'
de_DE.UTF-8|de_DE|de
de_AT.UTF-8|de_AT|de
pl_PL.UTF-8|pl_PL|pl
tr_TR.UTF-8|tr_TR|tr
pt_BR.UTF-8|pt_BR|pt
fr_FR.UTF-8|fr_FR|fr
C|en_US|en
TABLE
exit $failed
