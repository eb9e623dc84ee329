#!/usr/bin/env bash
# Pintaloo alone under cage, the kiosk compositor (headless, software renderer, its one 1280 x 720
# output): the program is the only client and covers the whole output, its picture scaled to the
# full height between even bars, and the compositor's session ends with the program, so there is
# nothing else on the screen to reach. (This cage offers no virtual keyboard or pointer, so input is
# left to the Wayland test.)
#
# As root, cage and the program run as nobody with a private runtime folder, as in the Wayland test.
source "$(dirname "$0")/realwindow.sh"
source "$(dirname "$0")/layout.sh"

KIOSK_W=1280
KIOSK_H=720
for tool in cage Xwayland grim convert identify python3; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
if [ "$(id -u)" -eq 0 ]; then
    K_AS=(setpriv --reuid=65534 --regid=65534 --clear-groups)
else
    K_AS=()
fi

k_run() { (exec "${K_AS[@]}" env -i PATH=/usr/bin:/bin HOME="$RW_WORK" XDG_RUNTIME_DIR="$K_RUNTIME" \
    WAYLAND_DISPLAY="$K_SOCKET" "$@"); }
rw_shot() {
    RW_SHOTS=$((RW_SHOTS + 1))
    RW_LAST="$RW_ART/$(printf '%02d' "$RW_SHOTS")-$1.png"
    k_run grim - >"$RW_LAST" || rw_fail "screenshot $1 failed"
}
rw_frame_sum() { k_run grim -t ppm - 2>/dev/null | md5sum; }

k_cleanup() {
    if [ -n "$RW_PID" ] && kill -0 "$RW_PID" 2>/dev/null; then
        kill -TERM "$RW_PID" 2>/dev/null
        sleep 1
        kill -KILL "$RW_PID" 2>/dev/null
    fi
    wait 2>/dev/null
    [ -n "${RW_WORK:-}" ] && rm -rf "$RW_WORK"
    [ -n "${K_RUNTIME:-}" ] && rm -rf "$K_RUNTIME"
}

RW_NAME=kiosk
RW_ART="${REALWINDOW_ARTIFACTS:-$PWD/test-artifacts/realwindow}/$RW_NAME"
rm -rf "$RW_ART"
mkdir -p "$RW_ART"
RW_WORK=$(mktemp -d "${TMPDIR:-/tmp}/pintaloo-rw-kiosk.XXXXXX")
K_RUNTIME=$(mktemp -d "${TMPDIR:-/tmp}/pintaloo-rw-kiosk-run.XXXXXX")
RW_PID=""
trap k_cleanup EXIT
cp -r "$PINTALOO_DATA"/. "$RW_WORK"/
mkdir "$RW_WORK/bin" "$RW_WORK/run"
cp "$PINTALOO_BIN" "$RW_WORK/bin/"
program=$RW_WORK/bin/$(basename "$PINTALOO_BIN")
chmod 700 "$K_RUNTIME" "$RW_WORK/run"
[ ${#K_AS[@]} -gt 0 ] && chown -R 65534:65534 "$RW_WORK" "$K_RUNTIME"
RW_SEED_PAGE="$PINTALOO_DATA/SaveQZ20/p0001.q20"

# What the README's kiosk line runs: cage with Pintaloo as its one application.
(cd "$RW_WORK" && exec "${K_AS[@]}" env -i PATH=/usr/bin:/bin HOME="$RW_WORK" XDG_RUNTIME_DIR="$K_RUNTIME" \
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
    WLR_HEADLESS_OUTPUTS=1 SDL_VIDEODRIVER=wayland SDL_AUDIODRIVER=dummy \
    cage -- "$program" --no-music) >"$RW_ART/cage.log" 2>&1 &
RW_PID=$!
K_SOCKET=""
for _ in $(seq 100); do
    K_SOCKET=$(cd "$K_RUNTIME" && ls wayland-? 2>/dev/null | head -n 1)
    [ -n "$K_SOCKET" ] && break
    kill -0 "$RW_PID" 2>/dev/null || break
    sleep 0.1
done
if ! kill -0 "$RW_PID" 2>/dev/null || [ -z "$K_SOCKET" ]; then
    if grep -q "cannot open its window: EGL" "$RW_ART/cage.log"; then
        echo "skipped: EGL does not work here under the headless compositor: $(grep EGL "$RW_ART/cage.log")"
        exit 77
    fi
    rw_fail "cage did not start: $(tail -n 5 "$RW_ART/cage.log")"
fi
for i in $(seq 100); do
    grep -q "cannot open its window: EGL" "$RW_ART/cage.log" && {
        echo "skipped: EGL does not work here under the headless compositor: $(grep EGL "$RW_ART/cage.log")"
        exit 77
    }
    kill -0 "$RW_PID" 2>/dev/null || rw_fail "cage ended before the program showed: $(tail -n 5 "$RW_ART/cage.log")"
    # Where SDL's EGL fails the program ends at once; give it the time to say so.
    [ "$i" -lt 30 ] || break
    sleep 0.1
done
# 720 / 768 = 0.9375: the picture is 960 wide, so each bar is 160.
rw_settle intro
intro=$RW_LAST
got=$(identify -format '%wx%h' "$intro")
[ "$got" = "${KIOSK_W}x${KIOSK_H}" ] || rw_fail "the output is $got, not ${KIOSK_W}x${KIOSK_H}"
bar=$($RW_CHECK pixel "$intro" 0 0 0,0,0 | sed 's/.* is (\(.*\))/\1/; s/ //g')
rw_check "the left bar is even" flat "$intro" 0,0,160,720 "$bar"
rw_check "the right bar is even" flat "$intro" 1120,0,160,720 "$bar"
picture=$($RW_CHECK pixel "$intro" 200 5 0,0,0 | sed 's/.* is (\(.*\))/\1/; s/ //g')
if [ "$picture" = "$bar" ]; then
    # cage's headless output can fail wlroots' output test (seen with the software renderer of a
    # machine without a GPU): then it shows nothing of any client, and there is nothing to check.
    if pgrep -P "$RW_PID" >/dev/null && grep -q "Basic output test failed" "$RW_ART/cage.log"; then
        echo "skipped: cage cannot show its headless output here (the program runs): $(grep -m1 'output test' "$RW_ART/cage.log")"
        exit 77
    fi
    rw_fail "no picture between the bars: ($picture) as in the bar"
fi
echo "ok: the program covers the output, picture ($picture) between bars ($bar)"
# The way a session's end reaches it; the program saves and ends, and the kiosk with it.
child=$(pgrep -P "$RW_PID" | head -n 1)
[ -n "$child" ] || rw_fail "cage runs no program"
kill -TERM "$child"
rw_ends_within 10 || rw_fail "cage still runs 10 s after its program was told to end"
wait "$RW_PID" || true
RW_PID=""
echo "ok: the session ended with the program"
rw_finish
