# Shared by the tools' Wine scenarios: the Windows tool and the Linux one run with the same arguments
# in two folders that hold the same files, and what they print, their exit codes and the files they
# write are compared. Sourced, not run (after wine.sh).
#
# The environment gives PINTALOO_PAGE_TOOL and PINTALOO_MIDI_TOOL (the Linux tools).

# wt_setup NAME: the Wine setup, then the two folders $WT_LINUX and $WT_WINDOWS.
wt_setup() {
    wn_require
    [ -x "${PINTALOO_PAGE_TOOL:-}" ] && [ -x "${PINTALOO_MIDI_TOOL:-}" ] \
        || { echo "skipped: the Linux tools are not built (gdk-pixbuf missing?)"; exit 77; }
    wn_setup "$1"
    WT_LINUX="$RW_WORK/linux"
    WT_WINDOWS="$RW_WORK/windows"
    mkdir -p "$WT_LINUX" "$WT_WINDOWS"
    # Wine reads the arguments in the locale's character set.
    export LC_ALL=C.UTF-8
}

# wt_put FILE [NAME]: the same file into both folders (NAME may hold a folder).
wt_put() {
    local name=${2:-$(basename "$1")}
    mkdir -p "$WT_LINUX/$(dirname "$name")" "$WT_WINDOWS/$(dirname "$name")"
    cp "$1" "$WT_LINUX/$name"
    cp "$1" "$WT_WINDOWS/$name"
}

# wt_both TOOL ARG...: TOOL (page or midi) on both systems in their folders; fails unless stdout,
# stderr and the exit code are the same. WT_CODE is the exit code.
wt_both() {
    local tool=$1
    shift
    local linux_tool windows_tool
    if [ "$tool" = page ]; then
        linux_tool=$PINTALOO_PAGE_TOOL windows_tool="$PINTALOO_WINDOWS_BUILD/pintaloo-page.exe"
    else
        linux_tool=$PINTALOO_MIDI_TOOL windows_tool="$PINTALOO_WINDOWS_BUILD/pintaloo-midi.exe"
    fi
    local log="$RW_ART/$tool-$(echo "$*" | tr -c 'A-Za-z0-9.\n-' '_')"
    local linux_code=0 windows_code=0
    (cd "$WT_LINUX" && "$linux_tool" "$@") >"$log.linux.out" 2>"$log.linux.err" || linux_code=$?
    (cd "$WT_WINDOWS" && wine "$windows_tool" "$@") >"$log.windows.out" 2>"$log.windows.raw" || windows_code=$?
    grep -v '^ALSA lib' "$log.windows.raw" >"$log.windows.err" || true
    [ "$windows_code" = "$linux_code" ] \
        || rw_fail "pintaloo-$tool $*: exit code $windows_code on Windows, $linux_code on Linux ($(head -c 300 "$log.windows.err"))"
    cmp -s "$log.windows.out" "$log.linux.out" \
        || rw_fail "pintaloo-$tool $*: the output differs: $(diff "$log.linux.out" "$log.windows.out" | head -n 6)"
    cmp -s "$log.windows.err" "$log.linux.err" \
        || rw_fail "pintaloo-$tool $*: the messages differ: $(diff "$log.linux.err" "$log.windows.err" | head -n 6)"
    WT_CODE=$linux_code
    WT_OUT=$log.linux.out
    WT_ERR=$log.linux.err
}

# wt_same_file NAME: the file both tools wrote is there and the same bytes.
wt_same_file() {
    [ -f "$WT_LINUX/$1" ] || rw_fail "the Linux tool did not write $1"
    [ -f "$WT_WINDOWS/$1" ] || rw_fail "the Windows tool did not write $1"
    cmp -s "$WT_LINUX/$1" "$WT_WINDOWS/$1" || rw_fail "$1 differs between Windows and Linux"
}
