#!/usr/bin/env bash
# make install into a fresh prefix (with a space in its path, as a parent's may have), the installed
# desktop entry and icons checked, the installed launcher started from an unrelated folder with a
# home of its own: the intro, one fill, Quit and the ending screen; then make uninstall, which must
# take away all it installed, leave what others put in the prefix, and leave the child's pages alone.
source "$(dirname "$0")/../realwindow/realwindow.sh"
source "$(dirname "$0")/../realwindow/layout.sh"
for tool in desktop-file-validate make cmake md5sum; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
rw_setup install
prefix="$RW_WORK/install prefix"
home="$RW_WORK/home"
elsewhere="$RW_WORK/elsewhere"
work="$home/.local/share/pintaloo"
mkdir -p "$prefix" "$home" "$elsewhere"
# What the parent runs, without the rebuild: the build folder is the one under test.
run_make() { make -s -C "$PINTALOO_SOURCE" -o product "$1" BUILD="$PINTALOO_BUILD" PREFIX="$prefix"; }

run_make install >"$RW_ART/install.log" 2>&1 || { cat "$RW_ART/install.log" >&2; rw_fail "make install failed"; }
[ -x "$prefix/bin/pintaloo" ] || rw_fail "no launcher at bin/pintaloo"
[ -x "$prefix/lib/pintaloo/pintaloo" ] || rw_fail "no program at lib/pintaloo/pintaloo"
desktop-file-validate "$prefix/share/applications/pintaloo.desktop" || rw_fail "the desktop entry does not validate"
grep -qx 'Exec=pintaloo' "$prefix/share/applications/pintaloo.desktop" || rw_fail "the entry does not start the launcher"
grep -qx 'Icon=pintaloo' "$prefix/share/applications/pintaloo.desktop" || rw_fail "the entry names another icon"
icons="$prefix/share/icons/hicolor"
for size in 16 24 32 48 64 128 256; do
    png="$icons/${size}x${size}/apps/pintaloo.png"
    [ -f "$png" ] || rw_fail "no ${size}x${size} icon"
    got=$(identify -format '%wx%h' "$png") || rw_fail "the ${size}x${size} icon is not an image"
    [ "$got" = "${size}x${size}" ] || rw_fail "the ${size}x${size} icon is $got"
done
grep -q '<svg' "$icons/scalable/apps/pintaloo.svg" 2>/dev/null || rw_fail "no scalable icon"
echo "ok: installed program, launcher, desktop entry and icons"

# The launcher as the desktop starts it: from some other folder, with only the prefix's bin on PATH.
start_installed() {
    (cd "$elsewhere" && exec env -u XDG_DATA_HOME HOME="$home" PATH="$prefix/bin:/usr/bin:/bin" \
        XDG_RUNTIME_DIR="$RW_WORK/run" SDL_AUDIODRIVER=dummy pintaloo) >"$RW_ART/program.log" 2>&1 &
    RW_PID=$!
    RW_WINDOW=""
    local i
    for i in $(seq 200); do
        RW_WINDOW=$(xdotool search --name "^$RW_TITLE\$" 2>/dev/null | head -n 1)
        [ -n "$RW_WINDOW" ] && break
        kill -0 "$RW_PID" 2>/dev/null || rw_fail "the installed launcher ended before a window showed"
        sleep 0.1
    done
    [ -n "$RW_WINDOW" ] || rw_fail "no window named \"$RW_TITLE\" from the installed launcher within 20 s"
}

quit_installed() {
    rw_key q
    rw_expect "ending-$1" 20 replaced @ "$RW_LAST"
    rw_button $ENDING_QUIT
    rw_expect_exit 10 "the ending screen's button"
}

rw_areas 1
a=${RW_AREAS[0]}
start_installed
rw_expect intro 20 covered @
rw_key Return
rw_expect page1 20 page @ "$RW_SEED_PAGE"
rw_click ${a/,/ }
rw_expect fill-29 30 page @ "$RW_SEED_PAGE" "fill:$a,29"
quit_installed first
[ -z "$(ls -A "$elsewhere")" ] || rw_fail "the launcher wrote into the folder it was started from"
rw_check "the pages live in the home folder, page 1 with its fill" \
    file "$work/SaveQZ20/p0001.q20" "$RW_SEED_PAGE" 0 "fill:$a,29"

# The next day: the launcher must not seed over the child's page.
start_installed
rw_expect intro-again 20 covered @
rw_key Return
rw_expect page1-again 20 page @ "$RW_SEED_PAGE" "fill:$a,29"
quit_installed second

# Others' files in the same prefix, and the child's pages: uninstall keeps both.
mkdir -p "$prefix/share/applications" "$prefix/bin"
echo keep >"$prefix/share/applications/other.desktop"
echo keep >"$prefix/bin/other"
pages_before=$(cd "$work" && find . -type f | sort | xargs -d '\n' md5sum)
run_make uninstall >"$RW_ART/uninstall.log" 2>&1 || { cat "$RW_ART/uninstall.log" >&2; rw_fail "make uninstall failed"; }
left=$(cd "$prefix" && find . -mindepth 1 | sort | tr '\n' ' ')
want="./bin ./bin/other ./share ./share/applications ./share/applications/other.desktop "
[ "$left" = "$want" ] || rw_fail "after uninstall the prefix holds: $left (wanted: $want)"
pages_after=$(cd "$work" && find . -type f | sort | xargs -d '\n' md5sum)
[ "$pages_before" = "$pages_after" ] || rw_fail "uninstall changed the child's working folder"
echo "ok: uninstall took away what install put there and nothing else"
# A second uninstall finds nothing to do and says so without failing.
run_make uninstall >>"$RW_ART/uninstall.log" 2>&1 || rw_fail "a second make uninstall failed"
rw_finish
