#!/usr/bin/env bash
# The tools as a parent gets them: the installer puts pintaloo-page.exe and pintaloo-midi.exe beside
# pintaloo.exe; before the program has ever run, a command line imports a drawing into
# %APPDATA%\Pintaloo\SaveQZ20, which is first made from the installed pages; the uninstaller takes
# the tools away and leaves the imported page. With "win32" the same on 32-bit Windows.
source "$(dirname "$0")/wine.sh" "$@"
source "$(dirname "$0")/tools_common.sh"
wt_setup tools-install
[ -f "$WN_SETUP" ] || { echo "skipped: $WN_SETUP is not built (nsis)"; exit 77; }

wn_run "$WN_SETUP" /S || rw_fail "the silent install ended with exit code $?"
# The 32-bit tools are built beside the 32-bit program, in x86/.
built=$PINTALOO_WINDOWS_BUILD$([ "$WN_BITS" = 32 ] && echo /x86)
for tool in pintaloo-page.exe pintaloo-midi.exe; do
    cmp -s "$WN_INSTALLED/$tool" "$built/$tool" || rw_fail "the install did not put the built $tool ($built) in $WN_INSTALLED"
done
[ ! -e "$WN_APPDATA" ] || rw_fail "%APPDATA%\\Pintaloo is there before anything ran"
echo "ok: the tools are installed beside pintaloo.exe"

# As the README tells a parent, in a command window in the install folder (the paths have no spaces:
# Wine hands cmd quotes inside an argument escaped, which a real command window never sees).
cp "$PINTALOO_WINDOWS_BUILD/generated/icons/256x256/pintaloo.png" "$WN_USER_DIR/Zeichnung.png"
(cd "$WN_INSTALLED" && wine cmd /c pintaloo-page.exe import '%USERPROFILE%\Zeichnung.png' '%APPDATA%\Pintaloo\SaveQZ20\p0007.q20') \
    >"$RW_ART/import.log" 2>&1 || rw_fail "the import ended with exit code $?: $(grep -v '^ALSA' "$RW_ART/import.log" | tail -n 3)"
"$PINTALOO_PAGE_TOOL" import "$WN_USER_DIR/Zeichnung.png" "$RW_WORK/linux.q20" || rw_fail "the Linux import failed"
cmp -s "$WN_APPDATA/SaveQZ20/p0007.q20" "$RW_WORK/linux.q20" || rw_fail "the imported page 7 is not the drawing's page"
for page in p0001.q20 p0025.q20; do
    cmp -s "$WN_APPDATA/SaveQZ20/$page" "$WN_INSTALLED/SaveQZ20/$page" || rw_fail "$page was not seeded from the install folder"
done
cmp -s "$WN_APPDATA/zirko20.mid" "$WN_INSTALLED/zirko20.mid" || rw_fail "the song was not seeded"
! ls "$WN_APPDATA/SaveQZ20" | grep -v '^p00[0-2][0-9]\.q20$' | grep -q . \
    || rw_fail "the working folder holds more than pages: $(ls "$WN_APPDATA/SaveQZ20" | grep -v '\.q20$')"
(cd "$WN_INSTALLED" && wine cmd /c pintaloo-page.exe check '%APPDATA%\Pintaloo\SaveQZ20\p0007.q20') \
    >"$RW_ART/check.log" 2>&1 || rw_fail "the check of the imported page failed: $(tail -n 3 "$RW_ART/check.log")"
grep -q 'p0007.q20: ok' "$RW_ART/check.log" || rw_fail "the check said: $(tail -n 3 "$RW_ART/check.log")"
(cd "$WN_INSTALLED" && wine cmd /c pintaloo-midi.exe check '%APPDATA%\Pintaloo\zirko20.mid') \
    >"$RW_ART/midi.log" 2>&1 || rw_fail "the song's check failed: $(tail -n 3 "$RW_ART/midi.log")"
grep -qx ok "$RW_ART/midi.log" || rw_fail "the song's check said: $(tail -n 3 "$RW_ART/midi.log")"
echo "ok: a page imported before the first start, into the working folder made from the installed pages"

wn_run "$WN_INSTALLED/Uninstall Pintaloo.exe" /S || rw_fail "the silent uninstall ended with exit code $?"
wineserver -w
for tool in pintaloo-page.exe pintaloo-midi.exe; do
    [ ! -e "$WN_INSTALLED/$tool" ] || rw_fail "the uninstaller left $tool"
done
[ ! -e "$WN_INSTALLED" ] || rw_fail "the uninstaller left the install folder: $(ls -A "$WN_INSTALLED")"
cmp -s "$WN_APPDATA/SaveQZ20/p0007.q20" "$RW_WORK/linux.q20" || rw_fail "the uninstaller took the imported page"
echo "ok: the uninstaller took the tools away and left the pages"
rw_finish
