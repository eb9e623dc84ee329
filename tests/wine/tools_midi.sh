#!/usr/bin/env bash
# pintaloo-midi.exe under Wine beside the Linux pintaloo-midi: check and dump print the same bytes
# with the same exit codes for real songs and a broken one, also under a name beyond ASCII; render,
# which has no synthesizer to use on Windows, says so, exits 1 and writes nothing.
source "$(dirname "$0")/wine.sh"
source "$(dirname "$0")/tools_common.sh"
songs="${PINTALOO_TESTDATA:-}/midi"
ls "$songs"/*.mid >/dev/null 2>&1 || { echo "skipped: no songs in $songs"; exit 77; }
wt_setup tools-midi

wt_put "$songs/pianobooster__04-FrereJacques.mid" frere.mid
wt_put "$songs/liquidwar-data__colossus.mid" "Песни/Колосс-ö.mid"
head -c 40 "$songs/pianobooster__04-FrereJacques.mid" >"$RW_WORK/cut.mid"
wt_put "$RW_WORK/cut.mid" cut.mid
wt_put "$PINTALOO_DATA/zirko20.mid" zirko20.mid

for song in frere.mid "Песни/Колосс-ö.mid" zirko20.mid; do
    wt_both midi check "$song"
    [ "$WT_CODE" = 0 ] && grep -qx ok "$WT_OUT" || rw_fail "check $song: $(cat "$WT_OUT")"
    wt_both midi dump "$song" 20000
    [ "$WT_CODE" = 0 ] || rw_fail "dump $song failed"
    [ "$(wc -l <"$WT_OUT")" -gt 20 ] || rw_fail "dump $song listed only $(wc -l <"$WT_OUT") messages"
done
wt_both midi check cut.mid
[ "$WT_CODE" = 1 ] && [ -s "$WT_OUT" ] || rw_fail "a cut song was not refused: $(cat "$WT_OUT")"
wt_both midi dump cut.mid 100
wt_both midi dump frere.mid many
[ "$WT_CODE" = 2 ] || rw_fail "dump with no tick count ended with $WT_CODE"
echo "ok: check and dump print the same as on Linux"

code=0
(cd "$WT_WINDOWS" && wine "$PINTALOO_WINDOWS_BUILD/pintaloo-midi.exe" render frere.mid frere.wav 2) \
    >"$RW_ART/render.out" 2>"$RW_ART/render.err" || code=$?
[ "$code" = 1 ] || rw_fail "render ended with $code"
grep -q 'render is not available on Windows' "$RW_ART/render.err" || rw_fail "render said: $(cat "$RW_ART/render.err")"
[ ! -e "$WT_WINDOWS/frere.wav" ] || rw_fail "render wrote a file"
echo "ok: render says it is not available on Windows and writes nothing"
rw_finish
