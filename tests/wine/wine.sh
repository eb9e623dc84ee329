# Shared by the Wine scenarios: the Windows build run under Wine on a private X screen with a fresh
# Wine prefix of its own, driven and checked as the real-window scenarios drive and check the Linux
# build (their helpers are used as they are). Sourced, not run.
#
# The environment gives PINTALOO_WINDOWS_BUILD (the folder of pintaloo.exe, pintaloo-x86.exe and
# Pintaloo-Setup.exe), and for the scenarios that compare with Linux, PINTALOO_BIN and PINTALOO_DATA
# as the real-window scenarios have them.
#
# A scenario's first argument, when it has one, says which Windows it runs for:
#   (none)  the 64-bit program on 64-bit Windows (a 64-bit prefix, with Wine's 32-bit half beside)
#   x86     the 32-bit program on 64-bit Windows
#   win32   32-bit Windows (a 32-bit prefix), where only the 32-bit program runs
source "$(dirname "${BASH_SOURCE[0]}")/../realwindow/realwindow.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../realwindow/layout.sh"

WN_VARIANT=${1:-}
case $WN_VARIANT in
    "") WN_PROGRAM=pintaloo.exe WN_WINEARCH=win64 WN_BITS=64 ;;
    x86) WN_PROGRAM=pintaloo-x86.exe WN_WINEARCH=win64 WN_BITS=32 ;;
    win32) WN_PROGRAM=pintaloo-x86.exe WN_WINEARCH=win32 WN_BITS=32 ;;
    *) echo "unknown Windows \"$WN_VARIANT\" (x86 or win32)" >&2; exit 2 ;;
esac
WN_EXE="${PINTALOO_WINDOWS_BUILD:-}/$WN_PROGRAM"
WN_SETUP="${PINTALOO_WINDOWS_BUILD:-}/Pintaloo-Setup.exe"
# The unit tests built with the program.
WN_UNIT_TESTS="${PINTALOO_WINDOWS_BUILD:-}/$([ "$WN_BITS" = 32 ] && echo x86/)tests/pintaloo_win32_tests.exe"

# wn_pe_machine FILE: the machine field of a Windows executable's PE header, in hex: 8664 for
# x86-64, 014c for 32-bit x86.
wn_pe_machine() {
    local pe
    pe=$(od -An -t u4 -j 60 -N 4 "$1" | tr -d ' ')
    od -An -t x2 -j $((pe + 4)) -N 2 "$1" | tr -d ' '
}

# Exit code ctest counts as skipped, with the reason.
wn_require() {
    local tool
    for tool in wine wineboot wineserver; do
        command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed (make windows installs it)"; exit 77; }
    done
    [ -f "$WN_EXE" ] || { echo "skipped: $WN_EXE is not built (make windows)"; exit 77; }
    if [ "$WN_BITS" = 32 ] && ! dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q "install ok installed"; then
        echo "skipped: Wine's 32-bit half (wine32:i386) is not installed (make windows installs it)"
        exit 77
    fi
}

wn_cleanup() {
    if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
        wineserver -k >/dev/null 2>&1
        wineserver -w >/dev/null 2>&1
    fi
    rw_cleanup
}

# wn_setup NAME [WxH]: the real-window setup (artefacts, X screen, working folder), then a fresh prefix.
wn_setup() {
    wn_require
    rw_setup "wine-$1${WN_VARIANT:+-$WN_VARIANT}" "${2:-1024x768}"
    trap wn_cleanup EXIT
    wn_prefix
}

# wn_prefix: a fresh Wine prefix in the working folder, made now.
wn_prefix() {
    export WINEPREFIX="$RW_WORK/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=$WN_WINEARCH
    local start=$SECONDS
    local attempt
    for attempt in 1 2; do
        wineboot -i >"$RW_ART/wineboot.log" 2>&1 && break
        # Several prefixes made at once now and then lose one (kernel32.dll not found): once more.
        [ "$attempt" = 2 ] && rw_fail "wineboot could not make the prefix: $(grep -v '^ALSA' "$RW_ART/wineboot.log" | tail -n 1)"
        echo "note: wineboot failed ($(grep -v '^ALSA' "$RW_ART/wineboot.log" | tail -n 1)); making the prefix again"
        wineserver -k >/dev/null 2>&1
        rm -rf "$WINEPREFIX"
        sleep 1
    done
    wineserver -w
    echo "ok: a fresh $WN_WINEARCH Wine prefix in $((SECONDS - start)) s"
    WN_USER_DIR="$WINEPREFIX/drive_c/users/$(id -un)"
    WN_APPDATA="$WN_USER_DIR/AppData/Roaming/Pintaloo"
    WN_INSTALLED="$WN_USER_DIR/AppData/Local/Programs/Pintaloo"
}

# wn_loader EXE: the Wine loader that runs EXE in the process it starts. A 64-bit program started
# through `wine` (Wine's 32-bit loader, once wine32 is installed) is handed to a new process by
# start.exe, and the scenario would watch start.exe instead of the program.
wn_loader() {
    local wine64
    wine64=$(command -v wine64 || echo /usr/lib/wine/wine64)
    if [ "$(wn_pe_machine "$1")" = 8664 ] && [ -x "$wine64" ]; then echo "$wine64"; else echo wine; fi
}

# wn_start [EXE [ARG...]]: run the Windows program (the built one unless given) and wait for its window.
wn_start() {
    local exe=${1:-$WN_EXE}
    [ $# -gt 0 ] && shift
    local loader attempt
    loader=$(wn_loader "$exe")
    for attempt in 1 2; do
        "$loader" "$exe" "$@" >"$RW_ART/program.log" 2>&1 &
        RW_PID=$!
        local i
        RW_WINDOW=""
        for i in $(seq 300); do
            RW_WINDOW=$(xdotool search --name "^$RW_TITLE\$" 2>/dev/null | head -n 1)
            [ -n "$RW_WINDOW" ] && return 0
            kill -0 "$RW_PID" 2>/dev/null || break
            sleep 0.1
        done
        # On a busy machine Wine's desktop process may not be up in time for a new prefix's first
        # window: CreateWindowEx fails and the program says so and ends with 1. Once more, then fail.
        if [ "$attempt" = 1 ] && ! kill -0 "$RW_PID" 2>/dev/null && grep -q 'window cannot be created' "$RW_ART/program.log"; then
            wait "$RW_PID"
            echo "note: Wine could not make the first window ($(tail -n 1 "$RW_ART/program.log")); starting again"
            cp "$RW_ART/program.log" "$RW_ART/program-first-attempt.log"
            sleep 2
            continue
        fi
        break
    done
    kill -0 "$RW_PID" 2>/dev/null || rw_fail "the program ended before it showed a window"
    rw_fail "no window named \"$RW_TITLE\" within 30 s"
}

# wn_run_windows_program EXE ARG...: a console-less Windows program to its end; its exit code.
wn_run() {
    wine "$@" >>"$RW_ART/wine-run.log" 2>&1
}
