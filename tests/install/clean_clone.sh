#!/usr/bin/env bash
# The README as a newcomer follows it: a clean clone of this checkout's HEAD, then `make run` there
# with its own build folder, configured as make run configures one (tests off). The program must
# start under Xvfb, show the intro and end with exit 0 on SIGTERM. Then `make install PREFIX=...`
# and `make uninstall` in that clone, and `make deb` where the package tools are installed, whose
# files must be the ones make install puts into a prefix.
source "$(dirname "$0")/../realwindow/realwindow.sh"
for tool in git make cmake; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
rw_setup clean-clone
clone="$RW_WORK/clone"
home="$RW_WORK/home"
mkdir -p "$home"
git clone -q --no-hardlinks "$PINTALOO_SOURCE" "$clone" || rw_fail "git clone of $PINTALOO_SOURCE failed"
[ ! -e "$clone/build" ] || rw_fail "the clone already has a build folder"
# As a newcomer's shell has it: no make flags of the test's, a home of its own, few jobs beside the rest.
newcomer() {
    env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS -u XDG_DATA_HOME HOME="$home" XDG_RUNTIME_DIR="$RW_WORK/run" \
        XDG_CONFIG_HOME="$home/.config" SDL_AUDIODRIVER=dummy make -C "$clone" JOBS="${CLEAN_CLONE_JOBS:-4}" "$@"
}

# make run builds what it needs first, so the window may take the build's time to show.
newcomer run >"$RW_ART/program.log" 2>&1 &
RW_PID=$!
RW_WINDOW=""
for _ in $(seq 9000); do
    RW_WINDOW=$(xdotool search --name "^$RW_TITLE\$" 2>/dev/null | head -n 1)
    [ -n "$RW_WINDOW" ] && break
    kill -0 "$RW_PID" 2>/dev/null || { wait "$RW_PID"; rw_fail "make run ended with exit code $? before a window showed"; }
    sleep 0.1
done
[ -n "$RW_WINDOW" ] || rw_fail "make run showed no window within 15 minutes"
program=$(xdotool getwindowpid "$RW_WINDOW") || rw_fail "the window names no process"
[ "$(readlink -f "/proc/$program/exe")" = "$clone/build/pintaloo" ] ||
    rw_fail "the window is not the clone's program but $(readlink -f "/proc/$program/exe")"
grep -q '^PINTALOO_TESTS:BOOL=OFF$' "$clone/build/CMakeCache.txt" || rw_fail "make run configured its build with the tests"
rw_expect intro 30 covered @
[ -f "$home/.local/share/pintaloo/SaveQZ20/p0000.q20" ] || rw_fail "make run did not seed the working folder"
kill -TERM "$program"
rw_expect_exit 10 "SIGTERM to the program started by make run"

# make install and make uninstall in the clone, into a prefix of the test's.
prefix="$RW_WORK/prefix"
newcomer install PREFIX="$prefix" >"$RW_ART/install.log" 2>&1 || { tail -n 20 "$RW_ART/install.log" >&2; rw_fail "make install failed"; }
for file in bin/pintaloo bin/pintaloo-page bin/pintaloo-midi lib/pintaloo/pintaloo lib/pintaloo/pintaloo-seed \
    lib/pintaloo/data/SaveQZ20/p0001.q20; do
    [ -e "$prefix/$file" ] || rw_fail "make install left out $file"
done
# Only the installer's own bookkeeping is not in the package.
installed=$(cd "$prefix" && find . -not -type d | sed 's|^\.|/usr|' |
    grep -vx -e /usr/lib/pintaloo/installed-files -e /usr/lib/pintaloo/uninstall | sort)
newcomer uninstall PREFIX="$prefix" >"$RW_ART/uninstall.log" 2>&1 || { cat "$RW_ART/uninstall.log" >&2; rw_fail "make uninstall failed"; }
[ ! -e "$prefix" ] || rw_fail "make uninstall left: $(cd "$prefix" && find . -mindepth 1 | tr '\n' ' ')"
echo "ok: make install and make uninstall"

# make deb, where the package tools are there. A test installs nothing, so without one of them
# (a fresh machine that has run only make test) the package is left out, said as such.
command -v dpkg-deb >/dev/null && command -v cpack >/dev/null || { echo "make deb skipped: no dpkg-deb"; rw_finish; exit 0; }
missing=()
for package in dpkg-dev file fakeroot; do  # lintian too where it is there; make deb checks with it then
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "make deb skipped: the package tools ${missing[*]} are not installed (make deb installs them)"
    rw_finish
    exit 0
fi
newcomer -o deb-deps deb >"$RW_ART/deb.log" 2>&1 || { tail -n 20 "$RW_ART/deb.log" >&2; rw_fail "make deb failed"; }
deb=$(ls "$clone"/build/pintaloo_*_amd64.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || rw_fail "make deb made no package in the clone's build folder"
packaged=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' | sort)
[ "$packaged" = "$installed" ] || rw_fail "the package's files differ from make install's: $(diff <(echo "$installed") <(echo "$packaged") | grep '^[<>]' | tr '\n' ' ')"
echo "ok: make deb: $(echo "$packaged" | wc -l) files, the same as make install's"
rw_finish
