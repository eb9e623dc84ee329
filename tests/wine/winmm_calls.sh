#!/usr/bin/env bash
# Wine here has no sound card and no MIDI device, so what cannot be heard is checked as the calls the
# program makes to Windows (the call log, PINTALOO_WINMM_LOG): the music asks for the MIDI devices
# and, with none, plays nothing and runs on without any multimedia timer (no timer period, no 1 ms
# timer for music nobody hears); the effects go to PlaySound from memory, the fill sound looping and
# stopped again.
source "$(dirname "$0")/wine.sh"
wn_setup winmm-calls
log="$RW_ART/winmm.log"
export PINTALOO_WINMM_LOG="$log"
rw_areas 1
wn_start
rw_fill_on_page1 30 "${RW_AREAS[0]}"
filled=$RW_LAST
rw_key q
rw_expect ending 20 replaced @ "$filled"
rw_button $ENDING_QUIT
rw_expect_exit 15 "a click on the ending screen's button"
unset PINTALOO_WINMM_LOG
expect_line() {
    grep -Eq "$2" "$log" || rw_fail "$1: no line like /$2/ in the call log (in $log)"
    echo "ok: $1: $(grep -Em1 "$2" "$log")"
}
expect_line "the music counts the MIDI devices" '^midiOutGetNumDevs -> 0$'
expect_line "with no device the mapper is asked and refuses" '^midiOutOpen -1 -> [1-9][0-9]*$'
expect_no_line() {
    ! grep -Eq "$2" "$log" || rw_fail "$1: $(grep -Em1 "$2" "$log") (in $log)"
    echo "ok: $1"
}
expect_no_line "with no device no timer is set" '^timeSetEvent '
expect_no_line "with no device no timer period is asked for" '^timeBeginPeriod '
expect_line "a sound effect plays from memory" '^PlaySound memory [0-9]+ bytes -> '
expect_line "the fill sound loops" '^PlaySound memory [0-9]+ bytes loop -> '
expect_line "the looping sound is stopped" '^PlaySound stop$'
rw_finish
