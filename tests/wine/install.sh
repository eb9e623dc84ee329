#!/usr/bin/env bash
# The installer as a parent runs it, silently (/S): the program, the pages and the song in the
# user's own programs folder with no administrator, a Start-menu entry, an entry in "Apps and
# features" that uninstalls; the installed program's intro on screen; the uninstaller takes the
# program away and leaves the pages the child coloured. With "win32" the same on 32-bit Windows,
# where the one installer puts the 32-bit program in place under the same name.
source "$(dirname "$0")/wine.sh" "$@"
wn_setup install
[ -f "$WN_SETUP" ] || { echo "skipped: $WN_SETUP is not built (nsis)"; exit 77; }
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pintaloo'

wn_run "$WN_SETUP" /S || rw_fail "the silent install ended with exit code $?"
for f in pintaloo.exe pintaloo-page.exe pintaloo-midi.exe zirko20.mid SaveQZ20/p0001.q20 SaveQZ20/p0025.q20 "Uninstall Pintaloo.exe"; do
    [ -f "$WN_INSTALLED/$f" ] || rw_fail "the install did not put $f in $WN_INSTALLED"
done
expected=$([ "$WN_BITS" = 64 ] && echo 8664 || echo 014c)
# The tools follow the program's choice: a 64-bit tool does not start on 32-bit Windows.
for f in pintaloo.exe pintaloo-page.exe pintaloo-midi.exe; do
    machine=$(wn_pe_machine "$WN_INSTALLED/$f")
    [ "$machine" = "$expected" ] \
        || rw_fail "on $WN_WINEARCH Windows the installed $f is for machine $machine, not $expected"
done
cmp -s "$WN_INSTALLED/pintaloo.exe" "$WN_EXE" || rw_fail "the installed pintaloo.exe is not the built $WN_PROGRAM"
echo "ok: on $WN_WINEARCH Windows the installed pintaloo.exe is the $WN_BITS-bit $WN_PROGRAM"
find "$WN_USER_DIR" "$WINEPREFIX/drive_c/ProgramData" -iname 'Pintaloo.lnk' | grep -q . \
    || rw_fail "no Start-menu entry"
echo "ok: installed in $WN_INSTALLED with a Start-menu entry"
wine reg query "$key" /v UninstallString >"$RW_ART/uninstall-key.txt" 2>&1 \
    || rw_fail "no entry in Apps and features"
grep -q 'Uninstall Pintaloo.exe' "$RW_ART/uninstall-key.txt" || rw_fail "the entry names no uninstaller"
echo "ok: the Apps-and-features entry is there"

wn_start "$WN_INSTALLED/pintaloo.exe"
rw_expect intro 30 covered @
[ -f "$WN_APPDATA/SaveQZ20/p0001.q20" ] || rw_fail "the pages were not seeded into $WN_APPDATA"
cmp -s "$WN_APPDATA/SaveQZ20/p0001.q20" "$WN_INSTALLED/SaveQZ20/p0001.q20" || rw_fail "the seeded page 1 differs"
echo "ok: the installed program shows its intro and works in %APPDATA%\\Pintaloo"
rw_key Return
rw_expect page1 20 page @ "$RW_SEED_PAGE"
rw_areas 1
rw_click ${RW_AREAS[0]/,/ }
rw_expect fill 30 page @ "$RW_SEED_PAGE" "fill:${RW_AREAS[0]},29"
filled=$RW_LAST
rw_key q
rw_expect ending 20 replaced @ "$filled"
rw_button $ENDING_QUIT
rw_expect_exit 15 "a click on the ending screen's button"
rw_check "the coloured page was saved under %APPDATA%" \
    file "$WN_APPDATA/SaveQZ20/p0001.q20" "$RW_SEED_PAGE" 0 "fill:${RW_AREAS[0]},29"
cp "$WN_APPDATA/SaveQZ20/p0001.q20" "$RW_WORK/coloured.q20"

wn_run "$WN_INSTALLED/Uninstall Pintaloo.exe" /S || rw_fail "the silent uninstall ended with exit code $?"
# The uninstaller copies itself away and runs from there: wait for it.
wineserver -w
[ ! -e "$WN_INSTALLED/pintaloo.exe" ] || rw_fail "the uninstaller left pintaloo.exe"
! find "$WN_USER_DIR" -iname 'Pintaloo.lnk' | grep -q . || rw_fail "the uninstaller left the Start-menu entry"
! wine reg query "$key" >/dev/null 2>&1 || rw_fail "the uninstaller left the Apps-and-features entry"
cmp -s "$WN_APPDATA/SaveQZ20/p0001.q20" "$RW_WORK/coloured.q20" || rw_fail "the uninstaller took the child's page"
echo "ok: the uninstaller took the program away and left the pages"
rw_finish
