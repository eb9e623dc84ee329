#!/usr/bin/env bash
# A family's use of the installed program, from the launcher in a temporary prefix, started from
# another folder. The child's first run: the launcher seeds the working folder, the intro, music from
# the first screen, fills on two pages, Q and the ending screen. The second run: the colouring is
# still there on the screen and in the files; the parent prints page 1 to the PDF file destination
# (one landscape page, the page in its black frame), the child clears page 2 and looks at About;
# another window takes the focus (the music stops), a second start hands over and ends with 0 and the
# first copy comes forward and, given the focus back, plays again; Q and the ending screen end it with 0.
source "$(dirname "$0")/realwindow.sh"
source "$(dirname "$0")/layout.sh"
for tool in xev pdftoppm pdfinfo cmake; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -d "${PINTALOO_BUILD:-}" ] || { echo "PINTALOO_BUILD must name the build folder" >&2; exit 2; }
rw_setup family
prefix="$RW_WORK/prefix"
cmake --install "$PINTALOO_BUILD" --prefix "$prefix" >"$RW_ART/install.log" 2>&1 ||
    rw_fail "cmake --install failed: $(tail -n 3 "$RW_ART/install.log")"
echo "ok: installed into a temporary prefix"

# Everything the program finds of the user comes from the scenario's own folders; no printer queue
# is reachable, so the print dialog offers the PDF file destination first.
export HOME="$RW_WORK/home" XDG_DATA_HOME="$RW_WORK/data-home" XDG_PICTURES_DIR="$RW_WORK/pictures"
export CUPS_SERVER="$RW_WORK/no-cups-here.sock"
unset PRINTER LPDEST XDG_CONFIG_HOME
mkdir -p "$HOME"
pages="$XDG_DATA_HOME/pintaloo/SaveQZ20"
# rw_start runs PINTALOO_BIN in the lock folder's environment: here it is the launcher, run from the
# root folder with the music going to a file of the run's own.
launch="$RW_WORK/launch"
printf '#!/bin/sh\ncd / && SDL_AUDIODRIVER=disk exec "%s" "$@"\n' "$prefix/bin/pintaloo" >"$launch"
chmod +x "$launch"
PINTALOO_BIN=$launch
export SDL_DISKAUDIOFILE

# The running program's resident memory and open descriptors, for the benchmark list.
figures() {
    echo "figures: $1: resident $(awk '/VmRSS/ {print int($2 / 1024)}' "/proc/$RW_PID/status") MB," \
        "$(ls "/proc/$RW_PID/fd" | wc -l) fds"
    { echo "--- $1"; ls -l "/proc/$RW_PID/fd"; } >>"$RW_ART/descriptors.txt"
}
audio_size() { stat -c %s "$SDL_DISKAUDIOFILE" 2>/dev/null || echo 0; }
# heard_from BYTE FROM TO: the peak level of the music between two times after a point of the file.
heard_from() { python3 "$RW_HERE/audio_level.py" "$SDL_DISKAUDIOFILE" "$@"; }
# level_check TEST OK FAULT: "ok: OK" when the shell test holds, else FAULT noted and the run goes on.
level_check() {
    if eval "$1"; then echo "ok: $2"; else rw_soft_fail "$3"; fi
}

# Points of the largest areas of pages 1 and 2, in screen coordinates.
rw_areas 2
a=${RW_AREAS[0]} b=${RW_AREAS[1]}
c=$($RW_CHECK points "$PINTALOO_DATA/SaveQZ20/p0002.q20" 1 | awk '{print $1 "," $2}') ||
    rw_fail "cannot pick an area of page 2"
seed2="$PINTALOO_DATA/SaveQZ20/p0002.q20"

# --- the first run
SDL_DISKAUDIOFILE="$RW_WORK/audio-1.raw"
rw_start
rw_expect first-intro 20 covered @
for page in "$PINTALOO_DATA"/SaveQZ20/*.q20; do
    cmp -s "$page" "$pages/$(basename "$page")" || rw_fail "the launcher did not seed $(basename "$page")"
done
[ -e "$XDG_DATA_HOME/pintaloo/zirko20.mid" ] || rw_fail "the launcher did not seed the song"
echo "ok: the launcher seeded the working folder with every page and the song"
peak=$(heard_from 0 0 30)
level_check '[ "$peak" -gt 300 ]' "music on the intro: peak $peak" "no music on the intro of the first run (peak $peak)"

rw_button $OK_INTRO
rw_expect first-page1 20 page @ "$RW_SEED_PAGE"
rw_click ${a/,/ }
rw_expect first-fill-29 30 page @ "$RW_SEED_PAGE" "fill:$a,29"
rw_button $FAMILY_2003
rw_button $SHADE_2010
rw_click ${b/,/ }
rw_expect first-fill-87 30 page @ "$RW_SEED_PAGE" "fill:$a,29" "fill:$b,87"
rw_button $DOWN
rw_expect first-page2 20 page @ "$seed2"
rw_click ${c/,/ }
rw_expect first-page2-filled 30 page @ "$seed2" "fill:$c,87"
coloured2=$RW_LAST
rw_key q
rw_expect first-ending 20 replaced @ "$coloured2"
rw_button $ENDING_QUIT
rw_expect_exit 10 "the ending screen's button in the first run"
rw_check "the first run saved page 1 with both fills" \
    file "$pages/p0001.q20" "$RW_SEED_PAGE" 0 "fill:$a,29" "fill:$b,87"
rw_check "the first run saved page 2 with its fill" file "$pages/p0002.q20" "$seed2" 0 "fill:$c,87"

# --- the second run: the launcher leaves the colouring alone
SDL_DISKAUDIOFILE="$RW_WORK/audio-2.raw"
rw_start
rw_expect second-intro 20 covered @
figures "after start"
rw_check "the launcher kept page 1's colouring" \
    file "$pages/p0001.q20" "$RW_SEED_PAGE" 0 "fill:$a,29" "fill:$b,87"
rw_button $OK_INTRO
rw_expect second-page1 20 page @ "$RW_SEED_PAGE" "fill:$a,29" "fill:$b,87"
coloured1=$RW_LAST

# The parent prints page 1 to a PDF file.
rw_key p
# The dialog's first row, PDF file with no queue to offer, is chosen (orange).
rw_expect print-dialog 20 pixel @ 200 226 "255,164,27"
rw_key Return
rw_wait_pdf 100 "$XDG_PICTURES_DIR"
[ -n "$pdf" ] || rw_fail "printing to the PDF file destination left no PDF in $XDG_PICTURES_DIR"
rw_expect after-print 20 same @ "$coloured1"
out=$(python3 "$RW_HERE/print_check.py" "$pdf" "$coloured1" 2>&1) ||
    rw_fail "the PDF file is not page 1 as printed: $out"
echo "ok: the PDF file: $out"
cp "$pdf" "$RW_ART/printed.pdf"
cp "$pdf.png" "$RW_ART/printed.png" 2>/dev/null

rw_button $DOWN
rw_expect second-page2 20 page @ "$seed2" "fill:$c,87"
rw_button $CLEAR
rw_expect cleared-page2 30 page @ "$seed2"
cleared=$RW_LAST
rw_button $INFO
rw_expect about 20 only-within @ "$cleared" "$ABOUT_BOX"
rw_button $ABOUT_OK
rw_expect about-closed 20 same @ "$cleared"

now=$(audio_size)
sleep 2
peak=$(heard_from "$now" 0 2)
level_check '[ "$peak" -gt 300 ]' "music while active: peak $peak" "no music while the program is active (peak $peak)"

# Another client's window over the top left corner takes the focus: the music stops.
rw_other_window 200
away=$(audio_size)
# From 2 s on: the last notes' release and the reverb may still be heard in the first second or so
# when a loaded machine is slow to hand the focus over; a song still playing is loud at any time.
sleep 4
peak=$(heard_from "$away" 2 4)
level_check '[ "$peak" -lt 50 ]' "silent while another window is active: peak $peak" \
    "the music goes on while another window is active (peak $peak)"
rw_expect other-window 10 differ @ "$cleared" "0,0,200,200"

# A second start hands over to the running copy, which comes forward.
code=0
SDL_DISKAUDIOFILE="$RW_WORK/audio-second-start.raw" XDG_RUNTIME_DIR="$RW_WORK/run" timeout 10 "$launch" >"$RW_ART/second-start.log" 2>&1 || code=$?
[ "$code" -eq 0 ] || rw_fail "the second start ended with exit code $code"
echo "ok: the second start ended with exit code 0"
[ "$(xdotool search --name "^$RW_TITLE\$" 2>/dev/null | wc -l)" -eq 1 ] || rw_fail "a second window came up"
rw_expect_running "when the second copy started"
rw_expect forward 10 same @ "$cleared"
# Raising asks a window manager for the focus; with none, as here, the focus stays where it was and is
# given back by hand, as a click would on a desktop.
focused=$(xdotool getwindowfocus 2>/dev/null)
echo "focus after coming forward: $([ "$focused" = "$RW_WINDOW" ] && echo "the program" || echo "window $focused")"
xdotool windowfocus "$RW_WINDOW"
back=$(audio_size)
sleep 3
peak=$(heard_from "$back" 1 3)
level_check '[ "$peak" -gt 300 ]' "music again with the focus back: peak $peak" "no music after the program got the focus back (peak $peak)"
kill "$RW_OTHER_PID" 2>/dev/null

figures "after the second run's session"
rw_key q
rw_expect second-ending 20 replaced @ "$cleared"
rw_button $ENDING_QUIT
rw_expect_exit 10 "the ending screen's button in the second run"
rw_check "page 1 kept its colouring" file "$pages/p0001.q20" "$RW_SEED_PAGE" 0 "fill:$a,29" "fill:$b,87"
rw_check "page 2 was saved cleared" file "$pages/p0002.q20" "$seed2" any "fill:$c,87" clear
[ "$(find "$XDG_PICTURES_DIR" -name '*.pdf' | wc -l)" -eq 1 ] || rw_fail "more than the one PDF file"
rw_finish
