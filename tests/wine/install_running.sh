#!/usr/bin/env bash
# Setup and the uninstaller with Pintaloo running, silently and as a parent clicks them. Silent
# (/S), both end with exit code 2 and leave everything as it was: the files, the shortcut, the
# uninstall entry, the running program. A parent is asked to close Pintaloo (Retry / Cancel, never a
# raw file error): Cancel changes nothing; Pintaloo closed through its own door (the page saved),
# Retry finishes. Setup's last page starts Pintaloo ("Start Pintaloo", ticked) and leaves the
# desktop icon unticked; the size in Apps and features is that of the files installed, with the
# one version.
source "$(dirname "$0")/wine.sh" "$@"
# Setup speaks the Windows UI language, which Wine takes from the environment: this scenario reads
# the English captions and buttons.
export LC_ALL=C.UTF-8 LANG=C.UTF-8
unset LANGUAGE
wn_setup install-running
[ -f "$WN_SETUP" ] || { echo "skipped: $WN_SETUP is not built (nsis)"; exit 77; }
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pintaloo'
version=$(head -n 1 "$(dirname "$0")/../../VERSION")
uninstaller="$WN_INSTALLED/Uninstall Pintaloo.exe"

# What a run that could not finish must leave as it was.
state() {
    (cd "$WN_INSTALLED" 2>/dev/null && find . -printf '%P %s %T@\n' | sort)
    find "$WN_USER_DIR" -iname 'Pintaloo.lnk' -printf '%P\n' | sort
    wine reg query "$key" 2>/dev/null | tr -d '\r' | grep -v '^$'
}
# wn_dialog TITLE COUNT: waits until COUNT visible windows carry the title (a dialog and its box).
wn_dialog() {
    local i
    for i in $(seq 300); do
        [ "$(xdotool search --onlyvisible --name "^$1 *\$" 2>/dev/null | wc -l)" -ge "$2" ] && return 0
        sleep 0.1
    done
    rw_fail "no $2 windows named \"$1\" within 30 s"
}
# wn_box_focus TITLE: gives the question box (the smaller window of that title) the keyboard.
wn_box_focus() {
    local box
    box=$(for w in $(xdotool search --onlyvisible --name "^$1 *\$"); do
        eval "$(xdotool getwindowgeometry --shell "$w")"; echo "$((WIDTH * HEIGHT)) $w $X $Y"; done | sort -n | head -n 1)
    set -- $box
    rw_click $(($3 + 20)) $(($4 + 10))
}
# wn_waits_for PID SECONDS: the process has ended by then; its exit code in WN_CODE.
wn_waits_for() {
    local i
    for i in $(seq $(($2 * 10))); do
        kill -0 "$1" 2>/dev/null || { wait "$1"; WN_CODE=$?; return 0; }
        sleep 0.1
    done
    return 1
}
# A parent closes Pintaloo as the box asks: its door, then the goodbye picture's button.
close_pintaloo() {
    # A click beside Setup's window gives Pintaloo the keyboard; Enter leaves its intro.
    rw_click 60 700
    rw_key Return
    sleep 2
    rw_shot "$1-page" >/dev/null
    rw_button $QUIT
    # Setup's window covers part of the goodbye picture, so no whole-screen check: its time, then.
    sleep 3
    rw_shot "$1-ending" >/dev/null
    rw_button $ENDING_QUIT
    if [ "${2:-}" = started-by-setup ]; then
        # Not this shell's child: its end is seen, its exit code is not.
        rw_ends_within 15 || rw_fail "Pintaloo still runs 15 s after the ending screen's button ($1)"
        RW_PID=""
    else
        rw_expect_exit 15 "the ending screen's button ($1)"
    fi
}

wn_run "$WN_SETUP" /S || rw_fail "the silent install ended with exit code $?"
sizes=$(wine reg query "$key" /v EstimatedSize | tr -d '\r' | awk '/EstimatedSize/ { print $3 }')
sizes=$((sizes))
actual=$(find "$WN_INSTALLED" -type f -not -name 'Uninstall Pintaloo.exe' -printf '%s\n' |
    awk '{ kb += int(($1 + 1023) / 1024) } END { print kb }')
[ -n "$sizes" ] && [ $((sizes * 100)) -le $((actual * 102)) ] && [ $((sizes * 100)) -ge $((actual * 98)) ] ||
    rw_fail "Apps and features says $sizes KB; the files installed take $actual KB"
echo "ok: EstimatedSize $sizes KB for the $actual KB installed"
wine reg query "$key" /v DisplayVersion | tr -d '\r' | grep -q "REG_SZ *$version\$" || rw_fail "the entry's version is not $version"

wn_start "$WN_INSTALLED/pintaloo.exe"
rw_expect intro 30 covered @
before=$(state)

# Silent, over the running copy: exit code 2, nothing changed.
wn_run "$WN_SETUP" /S
code=$?
[ "$code" = 2 ] || rw_fail "the silent install over a running copy ended with exit code $code, not 2"
[ "$(state)" = "$before" ] || rw_fail "the silent install over a running copy changed: $(diff <(echo "$before") <(state) | tr '\n' ' ')"
rw_expect_running "when a silent install found it running"
# The uninstaller runs in place with _?=, so its own exit code comes back.
wn_run "$uninstaller" /S "_?=$(winepath -w "$WN_INSTALLED")"
code=$?
[ "$code" = 2 ] || rw_fail "the silent uninstall with a running copy ended with exit code $code, not 2"
[ "$(state)" = "$before" ] || rw_fail "the silent uninstall with a running copy changed: $(diff <(echo "$before") <(state) | tr '\n' ' ')"
rw_expect_running "when a silent uninstall found it running"
echo "ok: silent, Setup and the uninstaller end with exit code 2 and change nothing while Pintaloo runs"

# A parent runs Setup: Install on the folder page, then the question; Cancel changes nothing.
setup_title="Pintaloo $version Setup"
wine "$WN_SETUP" >"$RW_ART/setup.log" 2>&1 &
setup=$!
wn_dialog "$setup_title" 1
rw_key Return
wn_dialog "$setup_title" 2
rw_shot setup-asks >/dev/null
rw_key Escape
wn_waits_for "$setup" 15 || rw_fail "Setup still runs after Cancel on its question (a raw file error has no Cancel)"
[ "$WN_CODE" != 0 ] || rw_fail "Setup cancelled over a running copy ended with exit code 0"
[ "$(state)" = "$before" ] || rw_fail "Setup cancelled changed: $(diff <(echo "$before") <(state) | tr '\n' ' ')"
echo "ok: Setup asks while Pintaloo runs, and Cancel changes nothing"

# Again: the parent closes Pintaloo, Retry, the last page's Finish starts the new Pintaloo.
wine "$WN_SETUP" >"$RW_ART/setup.log" 2>&1 &
setup=$!
wn_dialog "$setup_title" 1
rw_key Return
wn_dialog "$setup_title" 2
close_pintaloo setup
wn_box_focus "$setup_title"
rw_key Return
for _ in $(seq 300); do
    [ "$(xdotool search --onlyvisible --name "^$setup_title *\$" 2>/dev/null | wc -l)" = 1 ] && \
        [ "$(find "$WN_INSTALLED" -name pintaloo.exe -newer "$RW_ART/setup-asks.png" 2>/dev/null)" ] && break
    sleep 0.1
done
sleep 2
rw_shot setup-finish >/dev/null
rw_key Return
wn_waits_for "$setup" 30 || rw_fail "Setup did not end at its last page's Finish"
[ "$WN_CODE" = 0 ] || rw_fail "Setup after Retry ended with exit code $WN_CODE"
cmp -s "$WN_INSTALLED/pintaloo.exe" "$WN_EXE" || rw_fail "Setup after Retry did not put the program in place"
RW_WINDOW=""
for _ in $(seq 300); do
    RW_WINDOW=$(xdotool search --name "^$RW_TITLE\$" 2>/dev/null | head -n 1)
    [ -n "$RW_WINDOW" ] && break
    sleep 0.1
done
[ -n "$RW_WINDOW" ] || rw_fail "the last page's \"Start Pintaloo\" started no Pintaloo"
RW_PID=$(pgrep -n -f 'Programs.Pintaloo.pintaloo\.exe') || rw_fail "no process of the started Pintaloo"
rw_expect started-by-setup 30 covered @
! find "$WN_USER_DIR" -ipath '*Desktop*' -iname 'Pintaloo.lnk' | grep -q . || rw_fail "a desktop icon was made, unticked"
echo "ok: after Retry Setup finishes, starts Pintaloo from its last page, and makes no desktop icon"
before=$(state)

# A parent runs the uninstaller: Uninstall, the question, Cancel; then again, closing Pintaloo.
uninstall_title="Pintaloo $version Uninstall"
run_uninstaller() {
    wine "$uninstaller" >"$RW_ART/uninstall.log" 2>&1
    wn_dialog "$uninstall_title" 1
    rw_key Return
    wn_dialog "$uninstall_title" 2
}
gone() {
    local i
    for i in $(seq $(($1 * 10))); do
        xdotool search --onlyvisible --name "^$uninstall_title *\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}
run_uninstaller
rw_key Escape
gone 15 || rw_fail "the uninstaller still runs after Cancel on its question"
[ "$(state)" = "$before" ] || rw_fail "the uninstaller cancelled changed: $(diff <(echo "$before") <(state) | tr '\n' ' ')"
rw_expect_running "when the uninstaller was cancelled"
echo "ok: the uninstaller asks while Pintaloo runs, and Cancel changes nothing"
cp "$WN_APPDATA/SaveQZ20/p0001.q20" "$RW_WORK/page.q20"
run_uninstaller
close_pintaloo uninstall started-by-setup
wn_box_focus "$uninstall_title"
rw_key Return
for _ in $(seq 300); do [ ! -e "$WN_INSTALLED/pintaloo.exe" ] && break; sleep 0.1; done
sleep 2
rw_key Return
gone 20 || rw_fail "the uninstaller's last page did not close"
[ ! -e "$WN_INSTALLED" ] || rw_fail "the uninstaller left $(cd "$WN_INSTALLED" && find . | tr '\n' ' ')"
! find "$WN_USER_DIR" -iname 'Pintaloo.lnk' | grep -q . || rw_fail "the uninstaller left a shortcut"
! wine reg query "$key" >/dev/null 2>&1 || rw_fail "the uninstaller left the Apps-and-features entry"
cmp -s "$WN_APPDATA/SaveQZ20/p0001.q20" "$RW_WORK/page.q20" || rw_fail "the uninstaller changed the child's page"
echo "ok: after Retry the uninstaller takes everything away and leaves the pages"
rw_finish
