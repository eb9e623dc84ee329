#!/usr/bin/env bash
# Natively on Wayland (a headless sway with its software renderer, no X server): the window is full
# screen on the output, the intro and the colouring screen show, keys and clicks work, a fill lands
# on the page and in its file, a second start hands over and ends, the picture is letterboxed when
# the output changes shape, and Quit ends with exit code 0. With "compositor-lost", the compositor is
# killed after the fill instead: the program saves page 1 with the fill and ends with exit code 0.
# Usage: wayland.sh [compositor-lost]
#
# sway refuses to run as root: as root, the compositor and the program run as nobody with a private
# runtime folder. Keys go through wtype, clicks through wl_pointer (REALWINDOW_WL_POINTER).
source "$(dirname "$0")/realwindow.sh"
source "$(dirname "$0")/layout.sh"
WL_HOW=${1:-full}

WL_OUTPUT_W=1024
WL_OUTPUT_H=768
WL_SWAY_PID=""

for tool in sway swaymsg grim wtype convert python3; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -x "${REALWINDOW_WL_POINTER:-}" ] || { echo "skipped: no Wayland pointer helper"; exit 77; }
if [ "$(id -u)" -eq 0 ]; then
    WL_AS=(setpriv --reuid=65534 --regid=65534 --clear-groups)
else
    WL_AS=()
fi

# wl_run COMMAND...: a client of the compositor, as the compositor's user; wl_exec becomes it.
wl_run() { (wl_exec "$@"); }
wl_exec() {
    exec "${WL_AS[@]}" env -i PATH=/usr/bin:/bin HOME="$RW_WORK" XDG_RUNTIME_DIR="$WL_RUNTIME" \
        WAYLAND_DISPLAY="$WL_SOCKET" SWAYSOCK="$WL_SWAYSOCK" "$@"
}

# The screenshot and input commands the X scenarios use, on the compositor.
rw_shot() {
    RW_SHOTS=$((RW_SHOTS + 1))
    RW_LAST="$RW_ART/$(printf '%02d' "$RW_SHOTS")-$1.png"
    wl_run grim - >"$RW_LAST" || rw_fail "screenshot $1 failed"
}
rw_frame_sum() { wl_run grim -t ppm - 2>/dev/null | md5sum; }
rw_key() { wl_run wtype -k "$1" || rw_fail "wtype could not press $1"; }
rw_click() {
    wl_run "$REALWINDOW_WL_POINTER" click "$1" "$2" "$WL_OUTPUT_W" "$WL_OUTPUT_H" ||
        rw_fail "could not click at $1,$2"
}

wl_cleanup() {
    if [ -n "$RW_PID" ] && kill -0 "$RW_PID" 2>/dev/null; then
        kill -TERM "$RW_PID" 2>/dev/null
        sleep 1
        kill -KILL "$RW_PID" 2>/dev/null
    fi
    [ -n "${WL_KEYBOARD_PID:-}" ] && kill "$WL_KEYBOARD_PID" 2>/dev/null
    [ -n "$WL_SWAY_PID" ] && kill "$WL_SWAY_PID" 2>/dev/null
    wait 2>/dev/null
    [ -n "${RW_WORK:-}" ] && rm -rf "$RW_WORK"
    [ -n "${WL_RUNTIME:-}" ] && rm -rf "$WL_RUNTIME"
}

wl_setup() {
    RW_NAME=wayland-$WL_HOW
    RW_ART="${REALWINDOW_ARTIFACTS:-$PWD/test-artifacts/realwindow}/$RW_NAME"
    rm -rf "$RW_ART"
    mkdir -p "$RW_ART"
    RW_WORK=$(mktemp -d "${TMPDIR:-/tmp}/pintaloo-rw-wayland.XXXXXX")
    WL_RUNTIME=$(mktemp -d "${TMPDIR:-/tmp}/pintaloo-rw-wayland-run.XXXXXX")
    trap wl_cleanup EXIT
    cp -r "$PINTALOO_DATA"/. "$RW_WORK"/
    # The build may sit where nobody cannot enter (root's home on a fresh machine): run copies of
    # the program and the pointer helper from the scenario's own folder.
    mkdir "$RW_WORK/bin"
    cp "$PINTALOO_BIN" "$REALWINDOW_WL_POINTER" "$RW_WORK/bin/"
    PINTALOO_BIN=$RW_WORK/bin/$(basename "$PINTALOO_BIN")
    REALWINDOW_WL_POINTER=$RW_WORK/bin/$(basename "$REALWINDOW_WL_POINTER")
    mkdir -m 700 "$RW_WORK/run"
    chmod 700 "$WL_RUNTIME"
    printf 'output HEADLESS-1 resolution %dx%d\nxwayland disable\n' "$WL_OUTPUT_W" "$WL_OUTPUT_H" \
        >"$RW_WORK/sway.conf"
    [ ${#WL_AS[@]} -gt 0 ] && chown -R 65534:65534 "$RW_WORK" "$WL_RUNTIME"
    RW_SEED_PAGE="$PINTALOO_DATA/SaveQZ20/p0001.q20"
    WL_SOCKET="" WL_SWAYSOCK=""
    "${WL_AS[@]}" env -i PATH=/usr/bin:/bin HOME="$RW_WORK" XDG_RUNTIME_DIR="$WL_RUNTIME" \
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        sway -c "$RW_WORK/sway.conf" >"$RW_ART/sway.log" 2>&1 &
    WL_SWAY_PID=$!
    local i
    for i in $(seq 100); do
        WL_SOCKET=$(cd "$WL_RUNTIME" && ls wayland-? 2>/dev/null | head -n 1)
        WL_SWAYSOCK=$(ls "$WL_RUNTIME"/sway-ipc.*.sock 2>/dev/null | head -n 1)
        [ -n "$WL_SOCKET" ] && [ -n "$WL_SWAYSOCK" ] && break
        kill -0 "$WL_SWAY_PID" 2>/dev/null || rw_fail "sway ended at its start: $(tail -n 5 "$RW_ART/sway.log")"
        sleep 0.1
    done
    [ -n "$WL_SOCKET" ] && [ -n "$WL_SWAYSOCK" ] || rw_fail "sway did not start within 10 s"
}

# wl_program [VAR=VALUE...]: becomes the program on the compositor (so $! is the program's).
wl_program() {
    exec "${WL_AS[@]}" env -i PATH=/usr/bin:/bin HOME="$RW_WORK" XDG_RUNTIME_DIR="$RW_WORK/run" \
        WAYLAND_DISPLAY="$WL_RUNTIME/$WL_SOCKET" SDL_VIDEODRIVER=wayland SDL_AUDIODRIVER=dummy "$@" "$PINTALOO_BIN"
}

# wl_view FIELD: a field of the program's view in sway's tree ("" when there is no such view).
wl_view() {
    wl_run swaymsg -t get_tree -r | python3 -c '
import json, sys
def views(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from views(child)
found = [v for v in views(json.load(sys.stdin)) if v.get("name") == sys.argv[1] and v.get("pid")]
print(len(found) if sys.argv[2] == "count" else (found[0].get(sys.argv[2]) if found else ""))
' "$RW_TITLE" "$1"
}

wl_setup
# One keyboard stays on the seat for the whole run: SDL 2.26 can crash in its keymap handling when
# the seat's only keyboard comes and goes with every wtype.
(wl_exec wtype -s 600000) &
WL_KEYBOARD_PID=$!
rw_areas 1
a=${RW_AREAS[0]}
(cd "$RW_WORK" && wl_program) >"$RW_ART/program.log" 2>&1 &
RW_PID=$!
for _ in $(seq 200); do
    [ "$(wl_view count)" = 1 ] && break
    if ! kill -0 "$RW_PID" 2>/dev/null; then
        # SDL draws every Wayland window through EGL: where the machine's EGL cannot work on this
        # compositor (seen on a minimal Debian root), there is nothing the program can show.
        if grep -q "cannot open its window: EGL" "$RW_ART/program.log"; then
            echo "skipped: EGL does not work here under the headless compositor: $(cat "$RW_ART/program.log")"
            exit 77
        fi
        rw_fail "the program ended before it showed a window"
    fi
    sleep 0.1
done
[ "$(wl_view count)" = 1 ] || rw_fail "no window named \"$RW_TITLE\" on the compositor within 20 s"
rw_expect intro 20 covered @
intro=$RW_LAST
[ "$(wl_view fullscreen_mode)" = 1 ] || rw_fail "the window is not full screen on the output"
echo "ok: the window is full screen on the output"

(cd "$RW_WORK" && wl_program) >"$RW_ART/second-copy.log" 2>&1 &
second=$!
for _ in $(seq 100); do
    kill -0 "$second" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$second" 2>/dev/null && { kill "$second"; rw_fail "the second copy still runs 10 s after its start"; }
wait "$second" || rw_fail "the second copy ended with exit code $?"
[ "$(wl_view count)" = 1 ] || rw_fail "$(wl_view count) windows after a second start"
echo "ok: the second copy handed over and ended with exit code 0"

rw_key Return
rw_expect page1 20 page @ "$RW_SEED_PAGE"
rw_click "${a%,*}" "${a#*,}"
rw_expect fill-29 30 page @ "$RW_SEED_PAGE" "fill:$a,29"

if [ "$WL_HOW" = compositor-lost ]; then
    rw_unsave_page1 "$a"
    kill -KILL "$WL_SWAY_PID"
    wait "$WL_SWAY_PID" 2>/dev/null
    WL_SWAY_PID=""
    rw_expect_exit 5 "the compositor was killed"
    grep -q "the page is kept" "$RW_ART/program.log" || rw_fail "the program did not say why it ended"
    rw_check "the lost compositor left page 1 saved with the fill" \
        file "$RW_WORK/SaveQZ20/p0001.q20" "$RW_SEED_PAGE" 0 "fill:$a,29"
    rw_finish
    exit 0
fi

# Another shape of output: the screen is scaled to the full width with even bars above and below.
WL_OUTPUT_W=1280
WL_OUTPUT_H=1024
wl_run swaymsg output HEADLESS-1 resolution 1280x1024 >/dev/null || rw_fail "sway did not change the output"
sleep 1
rw_settle letterboxed
rw_check "the bar above is black" flat "$RW_LAST" 0,0,1280,32 0,0,0
rw_check "the bar below is black" flat "$RW_LAST" 0,992,1280,32 0,0,0
picture=$($RW_CHECK pixel "$RW_LAST" 640 40 0,0,0 | sed 's/.* is (\(.*\))/\1/; s/ //g')
[ "$picture" != "0,0,0" ] || rw_fail "the picture does not begin at y 32"
echo "ok: the picture ($picture) sits between the bars"

wl_run swaymsg output HEADLESS-1 resolution 1024x768 >/dev/null || rw_fail "sway did not change the output back"
WL_OUTPUT_W=1024
WL_OUTPUT_H=768
rw_expect back 20 page @ "$RW_SEED_PAGE" "fill:$a,29"
rw_key q
rw_expect ending 20 replaced @ "$RW_LAST"
rw_key Return
rw_expect_exit 10 "Enter on the ending screen"
rw_check "Quit saved page 1 with the fill" file "$RW_WORK/SaveQZ20/p0001.q20" "$RW_SEED_PAGE" 0 "fill:$a,29"
rw_finish
