# Shared by the real-window scenarios: a private X screen, a fresh working folder, the program, input
# through xdotool and checks on screenshots and page files. Sourced, not run.
#
# The environment gives PINTALOO_BIN (the product binary), PINTALOO_DATA (the folder the working folder
# is seeded from), REALWINDOW_ARTIFACTS (where screenshots go) and REALWINDOW_SEND_CLOSE (the helper
# that sends a window-manager close request).
set -u

RW_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
RW_CHECK="python3 $RW_HERE/rwcheck.py"
RW_TITLE="Pintaloo 20"
RW_SEED_PAGE=""
RW_SHOTS=0
RW_XVFB_PID=""
RW_PID=""
RW_EXIT=""
RW_SOFT_FAILURES=()

# Exit code ctest counts as skipped.
rw_require_tools() {
    local tool
    for tool in Xvfb xdotool import convert python3; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "skipped: $tool is not installed"
            exit 77
        fi
    done
    if [ ! -x "${PINTALOO_BIN:-}" ] || [ ! -d "${PINTALOO_DATA:-}" ]; then
        echo "PINTALOO_BIN and PINTALOO_DATA must name the built program and its data" >&2
        exit 2
    fi
}

# A fault that leaves the rest of the scenario worth running: noted, and the scenario fails at the end.
rw_soft_fail() {
    echo "FAIL (going on): $*" >&2
    RW_SOFT_FAILURES+=("$*")
}

# rw_soft WHAT COMMAND...: run a check; when it fails, note WHAT and go on.
rw_soft() {
    local what=$1
    shift
    if ! ("$@"); then
        RW_SOFT_FAILURES+=("$what")
        echo "(going on)" >&2
    fi
    RW_SHOTS=$(find "$RW_ART" -name '*.png' | wc -l)
}

# rw_finish: the end of a scenario; fails when any noted fault came up.
rw_finish() {
    if [ ${#RW_SOFT_FAILURES[@]} -gt 0 ]; then
        echo "FAILED: ${#RW_SOFT_FAILURES[@]} fault(s) noted along the way:" >&2
        printf '  %s\n' "${RW_SOFT_FAILURES[@]}" >&2
        exit 1
    fi
    echo "passed: $RW_NAME"
}

rw_fail() {
    echo "FAIL: $*" >&2
    [ -n "$RW_XVFB_PID" ] && rw_shot "failed" >/dev/null 2>&1
    if [ -s "$RW_ART/program.log" ]; then
        echo "--- program output" >&2
        tail -n 20 "$RW_ART/program.log" >&2
    fi
    exit 1
}

rw_cleanup() {
    if [ -n "$RW_PID" ] && kill -0 "$RW_PID" 2>/dev/null; then
        kill -TERM "$RW_PID" 2>/dev/null
        sleep 1
        kill -KILL "$RW_PID" 2>/dev/null
    fi
    [ -n "$RW_XVFB_PID" ] && kill "$RW_XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    [ -n "${RW_WORK:-}" ] && rm -rf "$RW_WORK"
}

# rw_setup NAME [WxH]: artefact folder, working folder seeded from the data, X screen (1024x768 unless
# given).
rw_setup() {
    rw_require_tools
    RW_NAME=$1
    RW_SCREEN=${2:-1024x768}
    # English, whatever the caller's session speaks: the reference screens are English (Wine takes
    # the Windows UI language from LANG too). A language scenario sets its own after this.
    unset LANGUAGE LC_ALL LC_MESSAGES LOCPATH
    export LANG=C.UTF-8
    RW_ART="${REALWINDOW_ARTIFACTS:-$PWD/test-artifacts/realwindow}/$RW_NAME"
    rm -rf "$RW_ART"
    mkdir -p "$RW_ART"
    RW_WORK=$(mktemp -d "${TMPDIR:-/tmp}/pintaloo-rw-$RW_NAME.XXXXXX")
    trap rw_cleanup EXIT
    cp -r "$PINTALOO_DATA"/. "$RW_WORK"/
    # A lock folder of our own: parallel scenarios must not find each other as the running copy.
    mkdir -m 700 "$RW_WORK/run"
    RW_SEED_PAGE="$PINTALOO_DATA/SaveQZ20/p0001.q20"
    local fdfile="$RW_WORK/display"
    Xvfb -displayfd 3 -screen 0 "${RW_SCREEN}x24" -nolisten tcp 3>"$fdfile" >"$RW_ART/xvfb.log" 2>&1 &
    RW_XVFB_PID=$!
    local i
    for i in $(seq 100); do
        [ -s "$fdfile" ] && break
        sleep 0.1
    done
    [ -s "$fdfile" ] || rw_fail "Xvfb did not start"
    export DISPLAY=":$(tr -d '\n' <"$fdfile")"
}

# rw_pdf_only: a home and a pictures folder of the scenario's own, and a print server that is not
# there, so the PDF file is the print dialog's only destination.
rw_pdf_only() {
    unset PRINTER LPDEST
    export HOME="$RW_WORK/home" XDG_PICTURES_DIR="$RW_WORK/pictures"
    CUPS_SERVER="127.0.0.1:$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
    export CUPS_SERVER
    mkdir -p "$HOME" "$XDG_PICTURES_DIR"
}

# rw_wait_pdf TENTHS FOLDER...: waits up to TENTHS tenths of a second for a PDF file the program
# printed into one of the folders, and leaves its path in $pdf (empty when none came).
rw_wait_pdf() {
    local tenths=$1 i
    shift
    pdf=""
    for ((i = 0; i < tenths; ++i)); do
        pdf=$(find "$@" -name 'Pintaloo *.pdf' 2>/dev/null | head -n 1)
        [ -n "$pdf" ] && return 0
        sleep 0.1
    done
    return 0
}

# rw_start: run the program in the working folder and wait for its window. RW_WRAP, when set, is a
# command (strace, say) the program runs under.
rw_start() {
    # RW_ULIMIT_V: the program's address space in KB, for scenarios short of memory.
    (cd "$RW_WORK" && { [ -z "${RW_ULIMIT_V:-}" ] || ulimit -v "$RW_ULIMIT_V"; } && XDG_RUNTIME_DIR="$RW_WORK/run" XDG_CONFIG_HOME="$RW_WORK/config" SDL_AUDIODRIVER=dummy exec ${RW_WRAP:-} "$PINTALOO_BIN") \
        >"$RW_ART/program.log" 2>&1 &
    RW_PID=$!
    local i
    RW_WINDOW=""
    for i in $(seq 200); do
        RW_WINDOW=$(xdotool search --name "^$RW_TITLE\$" 2>/dev/null | head -n 1)
        [ -n "$RW_WINDOW" ] && break
        kill -0 "$RW_PID" 2>/dev/null || rw_fail "the program ended before it showed a window"
        sleep 0.1
    done
    [ -n "$RW_WINDOW" ] || rw_fail "no window named \"$RW_TITLE\" within 20 s"
}

rw_window_geometry() {
    xdotool getwindowgeometry "$RW_WINDOW" | tr -s ' ' | tr '\n' ' '
}

# rw_shot LABEL: numbered screenshot in the artefact folder; its path in RW_LAST.
rw_shot() {
    RW_SHOTS=$((RW_SHOTS + 1))
    RW_LAST="$RW_ART/$(printf '%02d' "$RW_SHOTS")-$1.png"
    import -window root "$RW_LAST" || rw_fail "screenshot $1 failed"
}

rw_frame_sum() {
    import -window root -depth 8 rgb:- 2>/dev/null | md5sum
}

# rw_settle LABEL: wait until the screen stays the same for half a second, then keep a screenshot.
rw_settle() {
    local before after i
    sleep 0.5
    before=$(rw_frame_sum)
    for i in $(seq 60); do
        sleep 0.5
        after=$(rw_frame_sum)
        [ "$before" = "$after" ] && break
        before=$after
    done
    [ "$before" = "$after" ] || rw_fail "the screen was still changing 30 s after $1"
    rw_shot "$1"
}

# rw_expect LABEL SECONDS CHECK...: settle and check until the check holds or the time is up. The
# check's words follow rwcheck.py, with @ standing for the new screenshot.
rw_expect() {
    local label=$1 seconds=$2 deadline output
    shift 2
    deadline=$((SECONDS + seconds))
    while :; do
        rw_settle "$label"
        local args=() word
        for word in "$@"; do args+=("${word//@/$RW_LAST}"); done
        if output=$($RW_CHECK "${args[@]}" 2>&1); then
            echo "ok: $label: $output"
            return 0
        fi
        [ "$SECONDS" -ge "$deadline" ] && rw_fail "$label: $output (screenshot $RW_LAST)"
        rm -f "$RW_LAST"
        RW_SHOTS=$((RW_SHOTS - 1))
    done
}

# rw_check DESCRIPTION CHECK...: a check that needs no new screenshot (files, earlier shots).
rw_check() {
    local what=$1 output
    shift
    output=$($RW_CHECK "$@" 2>&1) || rw_fail "$what: $output"
    echo "ok: $what: $output"
}

rw_click() {
    xdotool mousemove --sync "$1" "$2" click 1 || rw_fail "xdotool could not click at $1,$2"
}

rw_key() {
    xdotool key "$1" || rw_fail "xdotool could not press $1"
}

# rw_button X Y W H: click the middle of a button given by its rectangle.
rw_button() {
    rw_click $(($1 + $3 / 2)) $(($2 + $4 / 2))
}

# rw_ends_within SECONDS: true when the program has ended by then.
rw_ends_within() {
    local i
    for i in $(seq $(($1 * 10))); do
        kill -0 "$RW_PID" 2>/dev/null || return 0
        sleep 0.1
    done
    ! kill -0 "$RW_PID" 2>/dev/null
}

# rw_expect_exit SECONDS WHAT: the program ends within the time with exit code 0.
rw_expect_exit() {
    rw_ends_within "$1" || rw_fail "the program still runs $1 s after $2"
    wait "$RW_PID"
    RW_EXIT=$?
    RW_PID=""
    [ "$RW_EXIT" -eq 0 ] || rw_fail "the program ended with exit code $RW_EXIT after $2"
    echo "ok: the program ended with exit code 0 after $2"
}

rw_expect_running() {
    kill -0 "$RW_PID" 2>/dev/null || rw_fail "the program ended $1"
}

# rw_areas N: screen points inside the N largest areas of page 1, as "x,y" words in RW_AREAS.
rw_areas() {
    local out
    out=$($RW_CHECK points "$RW_SEED_PAGE" "$1") || rw_fail "cannot pick areas of page 1: $out"
    RW_AREAS=($(echo "$out" | awk '{print $1 "," $2}'))
}

# rw_other_window SIZE: another X client's window of SIZE x SIZE at the top left takes the keyboard
# focus; its pid is in RW_OTHER_PID.
rw_other_window() {
    xev -geometry "$1x$1+0+0" -name pintaloo-other-window >/dev/null 2>&1 &
    RW_OTHER_PID=$!
    local other="" i
    for i in $(seq 100); do
        other=$(xdotool search --name "^pintaloo-other-window\$" 2>/dev/null | head -n 1)
        [ -n "$other" ] && break
        sleep 0.1
    done
    [ -n "$other" ] || rw_fail "the other window did not come"
    sleep 0.5
    xdotool windowfocus "$other"
}

# rw_unsave_page1 FILLED [FILE]: once the quiet-moment save has written page 1 (FILE, the working
# folder's by default) with the fill at FILLED, puts the page file back as it was, so what follows (a
# signal, a close, a lost display, the end of the session) must write the fill again itself for the
# scenario's last check to hold.
rw_unsave_page1() {
    local file=${2:-$RW_WORK/SaveQZ20/p0001.q20}
    sleep 2
    rw_check "the fill saved a second after it" file "$file" "$RW_SEED_PAGE" 0 "fill:$1,29"
    cp "$RW_SEED_PAGE" "$file"
}

# rw_fill_on_page1 SECONDS X,Y: the program just started; the intro (given SECONDS to show), Enter,
# page 1, and one fill in colour 29 at X,Y, each checked on the screen.
rw_fill_on_page1() {
    rw_expect intro "$1" covered @
    rw_key Return
    rw_expect page1 20 page @ "$RW_SEED_PAGE"
    rw_click ${2/,/ }
    rw_expect fill-29 30 page @ "$RW_SEED_PAGE" "fill:$2,29"
}

# rw_first_fill: starts the program and fills on page 1 (rw_fill_on_page1); the filled point is in
# RW_FILLED.
rw_first_fill() {
    rw_areas 1
    RW_FILLED=${RW_AREAS[0]}
    rw_start
    rw_fill_on_page1 20 "$RW_FILLED"
}
