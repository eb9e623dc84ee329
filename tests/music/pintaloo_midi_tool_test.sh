#!/bin/bash
# pintaloo-midi on a song that plays and on one whose every track ends on its first tick (which the
# program restarts on every tick): check warns but accepts, dump and render stop short and say why.
set -u
tool=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Format 1, two tracks, 96 ticks per quarter note.
song() {  # $1 file, $2 and $3 the two tracks' event bytes (hex)
    {
        printf 'MThd\x00\x00\x00\x06\x00\x01\x00\x02\x00\x60'
        for track in "$2" "$3"; do
            local bytes=$(( ${#track} / 2 ))
            printf 'MTrk\x00\x00\x00'"$(printf '\\x%02x' "$bytes")"
            printf "$(echo "$track" | sed 's/../\\x&/g')"
        done
    } > "$1"
}
end=00ff2f00
song "$dir/plays.mid" "$end" "00903c4060803c00$end"
song "$dir/instant.mid" "$end" "00c000""00903c40""00803c00$end"
warning="restarts on every tick"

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
grep -q "$warning" "$dir/dump.txt" || fail "dump does not say the song restarts on every tick"
(( lines < 40 )) || fail "dump printed $lines lines for a song that restarts on every tick"
grep -q '^1 144 60 64$' "$dir/dump.txt" || fail "dump lost the first tick's note: $(head -5 "$dir/dump.txt")"
out=$("$tool" dump "$dir/plays.mid" 600); rc=$?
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
