#!/usr/bin/env bash
# The README's figures and commands on a fresh Debian 12 root, as root, in a clean clone:
#   ../shared/tools/fresh-machine 'bash packaging/fresh-root-figures.sh'
# make run's packages (counted before anything else is installed), its build and window, make deb,
# make install and make uninstall into /usr/local, make windows; then every package those brought
# is purged again, so the Debian package's own figures are those of a fresh root too, and
# packaging/check-deb.sh runs last. Prints "figure:" lines; ends non-zero at the first failure.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
installed() { dpkg-query -W -f='${Status} ${binary:Package}\n' | awk '/install ok installed/{print $4}' | sort; }
kb() { dpkg-query -W -f='${Status} ${Installed-Size}\n' | awk '/install ok installed/{s+=$NF} END{print s}'; }
count() { installed | wc -l; }
cache_mb() { du -sm /var/cache/apt/archives | cut -f1; }
fail() { echo "fresh-root: $*" >&2; exit 1; }
fresh=$(installed)
echo "figure: the fresh root: $(count) packages"

n=$(count); k=$(kb); t=$SECONDS
bash scripts/install-deps.sh run >/dev/null
echo "figure: make run's packages: $(($(count) - n)) packages, $((($(kb) - k) / 1024)) MB installed, $(cache_mb) MB downloaded into apt's cache, $((SECONDS - t)) s"
apt-get install -y -qq --no-install-recommends xvfb xauth xdotool >/dev/null

# make run as typed, under a private X server: the window, still there 10 s later, SIGTERM ends it
# and make with exit code 0.
run_make_run() {
    Xvfb :71 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    local xvfb=$! t0 window="" program
    sleep 1
    t0=$(date +%s%N)
    DISPLAY=:71 SDL_AUDIODRIVER=dummy make run >"/tmp/make-run-$1.log" 2>&1 &
    local make=$!
    for _ in $(seq 6000); do
        window=$(DISPLAY=:71 xdotool search --name '^Pintaloo 20$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
        kill -0 "$make" 2>/dev/null || { tail -n 20 "/tmp/make-run-$1.log"; kill "$xvfb"; fail "make run ($1) ended before a window showed"; }
        sleep 0.1
    done
    echo "figure: make run ($1): the window $((($(date +%s%N) - t0) / 1000000)) ms after make run was typed"
    sleep 10
    program=$(DISPLAY=:71 xdotool getwindowpid "$window")
    kill -0 "$program" || fail "make run ($1): the program did not keep running"
    kill -TERM "$program"
    wait "$make" || fail "make run ($1) ended with exit code $? after SIGTERM"
    kill "$xvfb"; wait "$xvfb" 2>/dev/null || true
}
run_make_run first
run_make_run second
echo "figure: build/ after make run: $(du -sm build | cut -f1) MB"

n=$(count); t=$SECONDS
make deb >/tmp/make-deb.log 2>&1 || { tail -n 20 /tmp/make-deb.log; fail "make deb failed"; }
deb=$(ls build/pintaloo_*_amd64.deb)
echo "figure: make deb: $((SECONDS - t)) s (with $(($(count) - n)) packages of its own), $deb $(($(stat -c %s "$deb") / 1024)) KB"
grep -i "^[EW]:" /tmp/make-deb.log | sed 's/^/lintian: /' || true

t=$SECONDS
make install PREFIX=/usr/local >/tmp/make-install.log 2>&1 || { cat /tmp/make-install.log; fail "make install failed"; }
echo "figure: make install PREFIX=/usr/local: $((SECONDS - t)) s, $(tail -n 1 /tmp/make-install.log)"
make uninstall PREFIX=/usr/local >/tmp/make-uninstall.log 2>&1 || { cat /tmp/make-uninstall.log; fail "make uninstall failed"; }
left=$(find /usr/local -path '*pintaloo*' | head)
[ -z "$left" ] || fail "make uninstall left $left"
echo "figure: make uninstall: $(tail -n 1 /tmp/make-uninstall.log)"

n=$(count); k=$(kb); t=$SECONDS
make windows >/tmp/make-windows.log 2>&1 || { tail -n 20 /tmp/make-windows.log; fail "make windows failed"; }
echo "figure: make windows: $((SECONDS - t)) s, $(($(count) - n)) packages ($((($(kb) - k) / 1024)) MB) of its own; Pintaloo-Setup.exe $(($(stat -c %s build-windows/Pintaloo-Setup.exe) / 1024)) KB, pintaloo.exe $(($(stat -c %s build-windows/pintaloo.exe) / 1024)) KB, pintaloo-x86.exe $(($(stat -c %s build-windows/pintaloo-x86.exe) / 1024)) KB"

# Back to the fresh root: everything installed since goes, with its configuration.
mapfile -t added < <(comm -13 <(echo "$fresh") <(installed))
apt-get purge -y -qq "${added[@]}" >/tmp/purge.log 2>&1 || { tail -n 20 /tmp/purge.log; fail "purging what the commands installed failed"; }
apt-get autoremove --purge -y -qq >/dev/null 2>&1 || true
[ "$(installed)" = "$fresh" ] || fail "not back to the fresh root: $(comm -3 <(echo "$fresh") <(installed) | tr '\n' ' ')"
apt-get clean
n=$(count); k=$(kb); t=$SECONDS
apt-get install -y -qq --no-install-recommends "./$deb" >/dev/null
echo "figure: the package on the fresh root: $(($(count) - n)) packages, $((($(kb) - k) / 1024)) MB installed, $(cache_mb) MB downloaded, $((SECONDS - t)) s"
apt-get remove -y -qq pintaloo >/dev/null
echo "figure: after apt remove: dpkg knows pintaloo as \"$(dpkg-query -W -f='${Status}' pintaloo 2>/dev/null || echo unknown)\"; apt purge says: $(apt-get purge -y pintaloo 2>&1 | grep -i pintaloo | tr '\n' ' ')"
apt-get autoremove --purge -y -qq >/dev/null
[ "$(installed)" = "$fresh" ] || fail "after remove and autoremove the packages differ from the fresh root"
bash packaging/check-deb.sh "$deb"
echo "fresh-root: every command succeeded"
