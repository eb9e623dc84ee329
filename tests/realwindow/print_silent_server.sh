#!/usr/bin/env bash
# A print server that takes the connection and never answers costs a few seconds, not minutes: after
# P the dialog is up within 8 s, offers the PDF file and says that the printers could not be reached,
# and Enter there writes the file. The program answers a close request afterwards as usual.
source "$(dirname "$0")/realwindow.sh"
source "$(dirname "$0")/layout.sh"
rw_setup print-silent-server
unset PRINTER LPDEST
export HOME="$RW_WORK/home" XDG_PICTURES_DIR="$RW_WORK/pictures"
mkdir -p "$HOME" "$XDG_PICTURES_DIR"
python3 "$RW_HERE/silent_server.py" "$RW_WORK/silent-port" 200 &
SILENT_PID=$!
trap 'kill "$SILENT_PID" 2>/dev/null; rw_cleanup' EXIT
for i in $(seq 50); do
    [ -s "$RW_WORK/silent-port" ] && break
    sleep 0.1
done
[ -s "$RW_WORK/silent-port" ] || rw_fail "the silent server did not start"
export CUPS_SERVER="127.0.0.1:$(cat "$RW_WORK/silent-port")"
# The dialog's first list row, chosen (orange).
ROW1_PIXEL="200 226"
CHOSEN="255,164,27"

rw_first_fill
page=$RW_LAST
started=$SECONDS
rw_key p
rw_expect dialog 8 pixel @ $ROW1_PIXEL "$CHOSEN"
echo "ok: the dialog came $((SECONDS - started)) s after P"
rw_shot dialog-with-note
grep -q "gave no answer" "$RW_ART/program.log" || rw_fail "the program did not log the silent server"
rw_key Return
rw_wait_pdf 100 "$XDG_PICTURES_DIR"
[ -n "$pdf" ] || rw_fail "no PDF file in $XDG_PICTURES_DIR"
rw_expect after-file 20 same @ "$page"
rw_key q
rw_expect ending 20 replaced @ "$page"
rw_key Return
rw_expect_exit 10 "leaving the ending screen"
rw_finish
