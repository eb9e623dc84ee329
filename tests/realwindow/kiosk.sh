#!/usr/bin/env bash
# Pintaloo alone under cage, the kiosk compositor, started as the README says: the intro covers
# cage's whole output, Enter leaves it, a click fills an area, the keys that leave a program or reach
# another on a desktop do nothing, a wider output is filled to its height between even bars, and the
# only way out is the program's own: Quit, its ending screen, Enter. Then the program ends with exit
# code 0, and cage with it. cage offers the program both its Xwayland and itself, and SDL picks X11;
# with "wayland" the program is told to take Wayland (SDL_VIDEODRIVER=wayland), the README's other way.
# Usage: kiosk.sh [wayland]
#
# cage draws nothing on its own headless output on a machine without a GPU, so it runs nested: as a
# window of a headless sway (software renderer), full screen on sway's one output, so that sway's
# screenshot is cage's output. Input goes to sway and through cage's window to the program: clicks
# through wl_pointer, keys through wl_keyboard (REALWINDOW_WL_POINTER, REALWINDOW_WL_KEYBOARD).
#
# sway refuses to run as root and cage will not either: as root, both and the program run as nobody
# with private runtime folders, as in the Wayland test.
source "$(dirname "$0")/realwindow.sh"
source "$(dirname "$0")/layout.sh"

K_HOW=${1:-x11}
K_W=1024
K_H=768
K_SWAY_PID=""
K_KEYBOARD_PID=""
K_PROGRAM_PID=""

K_TOOLS=(cage sway swaymsg grim convert python3)
# Without Xwayland the program would quietly take Wayland.
[ "$K_HOW" = x11 ] && K_TOOLS+=(Xwayland)
for tool in "${K_TOOLS[@]}"; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -x "${REALWINDOW_WL_POINTER:-}" ] || { echo "skipped: no Wayland pointer helper"; exit 77; }
[ -x "${REALWINDOW_WL_KEYBOARD:-}" ] || { echo "skipped: no Wayland keyboard helper"; exit 77; }
if [ "$(id -u)" -eq 0 ]; then
    K_AS=(setpriv --reuid=65534 --regid=65534 --clear-groups)
else
    K_AS=()
fi

# k_run COMMAND...: a client of sway, as sway's user.
k_run() { (exec "${K_AS[@]}" env -i PATH=/usr/bin:/bin HOME="$RW_WORK" XDG_RUNTIME_DIR="$K_SWAY_RUNTIME" \
    WAYLAND_DISPLAY="$K_SOCKET" SWAYSOCK="$K_SWAYSOCK" "$@"); }

rw_shot() {
    RW_SHOTS=$((RW_SHOTS + 1))
    RW_LAST="$RW_ART/$(printf '%02d' "$RW_SHOTS")-$1.png"
    k_run grim - >"$RW_LAST" || rw_fail "screenshot $1 failed"
}
rw_frame_sum() { k_run grim -t ppm - 2>/dev/null | md5sum; }
rw_key() { k_run "$K_KEYBOARD" press "$1" || rw_fail "could not press $1"; }
rw_click() { k_run "$REALWINDOW_WL_POINTER" click "$1" "$2" "$K_W" "$K_H" || rw_fail "could not click at $1,$2"; }

# k_output W H: sway's output, and with it cage's window and output, takes another size.
k_output() {
    k_run swaymsg output HEADLESS-1 resolution "$1x$2" >/dev/null || rw_fail "sway did not change the output to $1x$2"
    K_W=$1
    K_H=$2
}

# k_views: how many windows sway shows (cage's is to be the only one).
k_views() {
    k_run swaymsg -t get_tree -r | python3 -c '
import json, sys
def views(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from views(child)
print(sum(1 for v in views(json.load(sys.stdin)) if v.get("pid")))'
}

# k_running WHAT: the program and cage still run after WHAT.
k_running() {
    kill -0 "$RW_PID" 2>/dev/null || rw_fail "cage ended after $1"
    kill -0 "$K_PROGRAM_PID" 2>/dev/null || rw_fail "the program ended after $1"
}

# k_ended WHAT: cage ended before it should have; where the program could not draw, nothing can be
# checked.
k_ended() {
    if grep -q "cannot open its window: EGL" "$RW_ART/program.log"; then
        # SDL draws every Wayland window through EGL; where it cannot here, there is nothing to see.
        echo "skipped: EGL does not work here under cage: $(grep EGL "$RW_ART/program.log")"
        exit 77
    fi
    rw_fail "cage ended $1: $(tail -n 5 "$RW_ART/program.log")"
}

# k_xwayland: true when cage's Xwayland runs (it starts with its first X client, and leaves cage).
k_xwayland() {
    local pid
    for pid in $(pgrep -x Xwayland); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "XDG_RUNTIME_DIR=$RW_WORK/run" && return 0
    done
    return 1
}

k_cleanup() {
    # The program's end ends cage; cage told to end itself can fail an assertion on its way out.
    [ -n "$K_PROGRAM_PID" ] && kill -TERM "$K_PROGRAM_PID" 2>/dev/null
    [ -n "$RW_PID" ] && for _ in $(seq 50); do
        kill -0 "$RW_PID" 2>/dev/null || break
        sleep 0.1
    done
    if [ -n "$RW_PID" ] && kill -0 "$RW_PID" 2>/dev/null; then
        kill -TERM "$RW_PID" 2>/dev/null
        sleep 1
        kill -KILL "$RW_PID" 2>/dev/null
    fi
    [ -n "$K_KEYBOARD_PID" ] && kill "$K_KEYBOARD_PID" 2>/dev/null
    [ -n "$K_SWAY_PID" ] && kill "$K_SWAY_PID" 2>/dev/null
    wait 2>/dev/null
    [ -n "${RW_WORK:-}" ] && rm -rf "$RW_WORK"
    [ -n "${K_SWAY_RUNTIME:-}" ] && rm -rf "$K_SWAY_RUNTIME"
}

RW_NAME=kiosk-$K_HOW
RW_ART="${REALWINDOW_ARTIFACTS:-$PWD/test-artifacts/realwindow}/$RW_NAME"
rm -rf "$RW_ART"
mkdir -p "$RW_ART"
RW_WORK=$(mktemp -d "${TMPDIR:-/tmp}/pintaloo-rw-kiosk.XXXXXX")
K_SWAY_RUNTIME=$(mktemp -d "${TMPDIR:-/tmp}/pintaloo-rw-kiosk-sway.XXXXXX")
trap k_cleanup EXIT
cp -r "$PINTALOO_DATA"/. "$RW_WORK"/
# The build may sit where nobody cannot enter: run copies from the scenario's own folder.
mkdir "$RW_WORK/bin"
cp "$PINTALOO_BIN" "$REALWINDOW_WL_POINTER" "$REALWINDOW_WL_KEYBOARD" "$RW_WORK/bin/"
program=$RW_WORK/bin/$(basename "$PINTALOO_BIN")
REALWINDOW_WL_POINTER=$RW_WORK/bin/$(basename "$REALWINDOW_WL_POINTER")
K_KEYBOARD=$RW_WORK/bin/$(basename "$REALWINDOW_WL_KEYBOARD")
# cage's runtime folder, which the program inherits (its lock and its second-start socket too).
mkdir -m 700 "$RW_WORK/run"
chmod 700 "$K_SWAY_RUNTIME"
# No borders and cage's window full screen: sway's output is cage's output, pixel for pixel.
printf '%s\n' "output HEADLESS-1 resolution ${K_W}x${K_H}" "xwayland disable" "default_border none" \
    'for_window [app_id="wlroots"] fullscreen enable' >"$RW_WORK/sway.conf"
[ ${#K_AS[@]} -gt 0 ] && chown -R 65534:65534 "$RW_WORK" "$K_SWAY_RUNTIME"
RW_SEED_PAGE="$PINTALOO_DATA/SaveQZ20/p0001.q20"

"${K_AS[@]}" env -i PATH=/usr/bin:/bin HOME="$RW_WORK" XDG_RUNTIME_DIR="$K_SWAY_RUNTIME" \
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c "$RW_WORK/sway.conf" >"$RW_ART/sway.log" 2>&1 &
K_SWAY_PID=$!
K_SOCKET="" K_SWAYSOCK=""
for _ in $(seq 100); do
    K_SOCKET=$(cd "$K_SWAY_RUNTIME" && ls wayland-? 2>/dev/null | head -n 1)
    K_SWAYSOCK=$(ls "$K_SWAY_RUNTIME"/sway-ipc.*.sock 2>/dev/null | head -n 1)
    [ -n "$K_SOCKET" ] && [ -n "$K_SWAYSOCK" ] && break
    kill -0 "$K_SWAY_PID" 2>/dev/null || rw_fail "sway ended at its start: $(tail -n 5 "$RW_ART/sway.log")"
    sleep 0.1
done
[ -n "$K_SOCKET" ] && [ -n "$K_SWAYSOCK" ] || rw_fail "sway did not start within 10 s"
# One keyboard stays on the seat for the whole run, so that cage's keyboard never comes and goes.
(exec "${K_AS[@]}" env -i PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$K_SWAY_RUNTIME" WAYLAND_DISPLAY="$K_SOCKET" \
    "$K_KEYBOARD" hold) >"$RW_ART/keyboard.log" 2>&1 &
K_KEYBOARD_PID=$!

# The README's kiosk line, "cage -- pintaloo", with the program's exit code kept (cage's own is 0
# whatever the program's was).
K_DRIVER=()
[ "$K_HOW" = wayland ] && K_DRIVER=(SDL_VIDEODRIVER=wayland)
rw_areas 1
a=${RW_AREAS[0]}
(cd "$RW_WORK" && exec "${K_AS[@]}" env -i PATH=/usr/bin:/bin HOME="$RW_WORK" XDG_RUNTIME_DIR="$RW_WORK/run" \
    WAYLAND_DISPLAY="$K_SWAY_RUNTIME/$K_SOCKET" WLR_BACKENDS=wayland WLR_RENDERER=pixman SDL_AUDIODRIVER=dummy \
    "${K_DRIVER[@]}" cage -- /bin/sh -c '"$0" --no-music; echo $? >"$1"' "$program" "$RW_WORK/exit-code") \
    >"$RW_ART/program.log" 2>&1 &
RW_PID=$!
for _ in $(seq 200); do
    # cage runs the shell, the shell the program.
    shell=$(pgrep -P "$RW_PID" -x sh | head -n 1)
    [ -n "$shell" ] && K_PROGRAM_PID=$(pgrep -P "$shell" | head -n 1)
    [ -n "$K_PROGRAM_PID" ] && [ "$(k_views)" = 1 ] && break
    kill -0 "$RW_PID" 2>/dev/null || k_ended "at its start"
    sleep 0.1
done
[ -n "$K_PROGRAM_PID" ] || rw_fail "cage did not start the program within 20 s"
[ "$(k_views)" = 1 ] || rw_fail "cage's window did not show on sway within 20 s"
# Where SDL's EGL fails the program ends at once; give it the time to say so.
for _ in $(seq 20); do
    kill -0 "$RW_PID" 2>/dev/null || k_ended "before the program showed"
    sleep 0.1
done
rw_expect intro 20 covered @
echo "ok: the intro covers cage's whole ${K_W}x${K_H} output"
if [ "$K_HOW" = x11 ]; then
    k_xwayland || rw_fail "the program shows, but not through cage's Xwayland"
else
    k_xwayland && rw_fail "the program went through cage's Xwayland"
fi
echo "ok: the program is a client of cage through $K_HOW"

rw_key Return
rw_expect page1 20 page @ "$RW_SEED_PAGE"
rw_click "${a%,*}" "${a#*,}"
rw_expect fill-29 30 page @ "$RW_SEED_PAGE" "fill:$a,29"
filled=$RW_LAST

# What leaves a program or reaches another one on a desktop (switch, the launcher menu, full screen
# off, the X server's kill key, a virtual terminal) changes nothing here. (Alt+F4 is the program's own
# close, which shows its ending screen as Quit does.)
for keys in Escape Alt_L+Tab Super_L Control_L+w Control_L+Alt_L+BackSpace Control_L+Alt_L+Delete \
    F11 Control_L+Alt_L+F1; do
    rw_key "$keys"
    rw_expect "after-$keys" 10 same @ "$filled"
    k_running "$keys"
done
[ "$(k_views)" = 1 ] || rw_fail "$(k_views) windows on the screen after the keys"
echo "ok: no key leaves the program"

# A wide screen: the picture is scaled to the full height, and the even bars are the program's.
k_output 1280 720
rw_settle wide
got=$(identify -format '%wx%h' "$RW_LAST")
[ "$got" = 1280x720 ] || rw_fail "the output is $got, not 1280x720"
# 720 / 768 = 0.9375: the picture is 960 wide, so each bar is 160.
rw_check "the left bar is black" flat "$RW_LAST" 0,0,160,720 0,0,0
rw_check "the right bar is black" flat "$RW_LAST" 1120,0,160,720 0,0,0
rw_check "the picture reaches the top" varied "$RW_LAST" 160,0,960,4 3
rw_check "the picture reaches the bottom" varied "$RW_LAST" 160,716,960,4 3
k_output 1024 768
rw_expect back 20 page @ "$RW_SEED_PAGE" "fill:$a,29"

rw_key q
rw_expect ending 20 replaced @ "$RW_LAST"
k_running "Quit"
rw_key Return
rw_ends_within 10 || rw_fail "cage still runs 10 s after Enter on the ending screen"
wait "$RW_PID"
code=$?
RW_PID=""
[ "$code" -eq 0 ] || rw_fail "cage ended with exit code $code"
[ "$(cat "$RW_WORK/exit-code" 2>/dev/null)" = 0 ] ||
    rw_fail "the program ended with exit code $(cat "$RW_WORK/exit-code" 2>/dev/null || echo '(none)')"
echo "ok: the program ended with exit code 0 after Enter on the ending screen, and cage with it"
rw_check "Quit saved page 1 with the fill" file "$RW_WORK/SaveQZ20/p0001.q20" "$RW_SEED_PAGE" 0 "fill:$a,29"
rw_finish
