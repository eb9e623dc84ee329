#!/usr/bin/env bash
# The product window covers the 1024 x 768 screen from the start. The window manager's close request
# shows the ending screen, and Enter there ends the program with exit code 0; SIGTERM (a logout, a
# shutdown) ends it with exit code 0 at once, without the ending screen.
# Usage: window.sh close|sigterm
source "$(dirname "$0")/realwindow.sh"
source "$(dirname "$0")/layout.sh"
how=${1:?close or sigterm}
rw_setup "window-$how"
rw_start

geometry=$(rw_window_geometry)
case "$geometry" in
    *"Position: 0,0"*"Geometry: 1024x768"*) echo "ok: window $geometry" ;;
    *) rw_fail "the window does not cover the screen: $geometry" ;;
esac
rw_expect intro 20 covered @
if command -v xprop >/dev/null 2>&1; then
    xprop -id "$RW_WINDOW" _NET_WM_ICON | grep -q "Icon (" || rw_fail "the window has no icon"
    echo "ok: the window has its icon"
fi
intro=$RW_LAST
rw_check "the intro has its OK button" varied "$intro" "${OK_INTRO// /,}" 3

case "$how" in
    close)
        [ -x "${REALWINDOW_SEND_CLOSE:-}" ] || { echo "skipped: no close-request helper"; exit 77; }
        "$REALWINDOW_SEND_CLOSE" "$RW_WINDOW" || rw_fail "could not send the close request"
        ;;
    sigterm)
        kill -TERM "$RW_PID"
        rw_expect_exit 1 "SIGTERM, without waiting on the ending screen"
        rw_finish
        exit 0
        ;;
    *) rw_fail "unknown way to close: $how" ;;
esac
sleep 1
rw_expect_running "at once on the $how request, without waiting on the ending screen"
rw_expect ending 20 replaced @ "$intro"
rw_expect_running "while the ending screen was up"
rw_key Return
if ! rw_ends_within 10; then
    rw_soft_fail "the ending screen stayed up 10 s after Enter"
    rw_button $ENDING_QUIT
fi
rw_expect_exit 10 "leaving the ending screen"
rw_finish
