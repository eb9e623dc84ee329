#!/bin/bash
# pintaloo-midi on a song that plays and on songs the program's player ends within a second of their
# start (it plays those again once a second): check warns but accepts, as its run of the player
# finds, dump and render stop short and say why.
set -u
tool=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Format 1, two tracks, 96 ticks per quarter note (DIVISION, four hex digits, says otherwise).
song() {  # $1 file, $2 and $3 the two tracks' event bytes (hex)
    {
        printf 'MThd\x00\x00\x00\x06\x00\x01\x00\x02'"$(echo "${DIVISION:-0060}" | sed 's/../\\x&/g')"
        for track in "$2" "$3"; do
            local bytes=$(( ${#track} / 2 ))
            printf 'MTrk\x00\x00\x00'"$(printf '\\x%02x' "$bytes")"
            printf "$(echo "$track" | sed 's/../\\x&/g')"
        done
    } > "$1"
}
end=00ff2f00
song "$dir/plays.mid" "$end" "00903c408340803c00$end"  # 2.3 s
song "$dir/instant.mid" "$end" "00c000""00903c40""00803c00$end"
warning="no music plays"

# What the player ends at once or within a second, whatever the loader reads: tempo 0, one
# microsecond a quarter at division 32767, and a meta event whose length the loader reads as 129
# and the player as 200 (0x81 0x48), so that every track ends on its first tick.
song "$dir/tempo0.mid" "00ff510300000000903c40""60803c00$end" "$end"
DIVISION=7fff song "$dir/fast.mid" "00ff510300000100903c40""8360803c00$end" "$end"
meta="00ff078148$(printf '01%.0s' $(seq 128))$end"
song "$dir/meta.mid" "$meta" "$meta"
song "$dir/short.mid" "00903c40""60803c00$end" "$end"  # ends 500 ms after its start
for name in tempo0 fast meta short; do
    out=$("$tool" check "$dir/$name.mid"); rc=$?
    [[ $rc == 0 && $out == ok$'\n'warning:* ]] || fail "check of $name.mid: rc $rc, '$out'"
done
out=$("$tool" check "$dir/meta.mid")
[[ $out == *"$warning"* ]] || fail "check of meta.mid does not say it ends at once: '$out'"
out=$("$tool" check "$dir/short.mid")
[[ $out == *" 501 ms after its start"* ]] || fail "check of short.mid does not say when it ends: '$out'"

# A million notes at one instant: the player's bounded run checks it at once, and it plays.
{
    printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60MTrk\x00\x40\x00\x04'
    printf '\x00\x90\x3c\x40' > "$dir/note"
    for _ in $(seq 20); do cat "$dir/note" "$dir/note" > "$dir/notes"; mv "$dir/notes" "$dir/note"; done
    cat "$dir/note"
    printf '\x00\xff\x2f\x00'
} > "$dir/million.mid"
out=$("$tool" check "$dir/million.mid"); rc=$?
[[ $rc == 0 && $out == ok ]] || fail "check of a million notes at once: rc $rc, '$out'"

# check: the warning for the instant song, none for the other; both exit 0.
out=$("$tool" check "$dir/plays.mid"); rc=$?
[[ $rc == 0 && $out == ok ]] || fail "check of a playing song: rc $rc, '$out'"
out=$("$tool" check "$dir/instant.mid"); rc=$?
[[ $rc == 0 ]] || fail "check of the instant song exits $rc"
[[ $out == *"$warning"* ]] || fail "check of the instant song does not warn: '$out'"

# dump: a million ticks of the instant song print its one tick's messages and the warning.
"$tool" dump "$dir/instant.mid" 1000000 > "$dir/dump.txt"; rc=$?
lines=$(wc -l < "$dir/dump.txt")
[[ $rc == 0 ]] || fail "dump exits $rc"
grep -q "$warning" "$dir/dump.txt" || fail "dump does not say the song ends at once"
(( lines < 40 )) || fail "dump printed $lines lines for a song that restarts on every tick"
grep -q '^1 144 60 64$' "$dir/dump.txt" || fail "dump lost the first tick's note: $(head -5 "$dir/dump.txt")"
out=$("$tool" dump "$dir/plays.mid" 2400); rc=$?
[[ $rc == 0 && $out == *"144 60 64"* && $out == *"128 60 0"* && $out != *"$warning"* ]] ||
    fail "dump of a playing song: rc $rc, '$out'"

# render: the instant song writes nothing and says why; the playing song renders.
if [[ -n $(ls /usr/share/sounds/sf2/*.sf2 /usr/share/soundfonts/default.sf2 2>/dev/null) ]]; then
    out=$("$tool" render "$dir/instant.mid" "$dir/instant.wav" 600 2>&1); rc=$?
    [[ $rc != 0 && $out == *"$warning"* && ! -e $dir/instant.wav ]] ||
        fail "render of the instant song: rc $rc, '$out'"
    out=$("$tool" render "$dir/plays.mid" "$dir/plays.wav" 1 2>&1); rc=$?
    [[ $rc == 0 && -s $dir/plays.wav ]] || fail "render of a playing song: rc $rc, '$out'"
else
    echo "no General MIDI SoundFont: render not checked"
fi

echo "$((failures == 0 ? 1 : 0)) passed, $((failures > 0 ? 1 : 0)) failed"
exit $((failures > 0))
