#!/usr/bin/env bash
# Installs a Pintaloo package on this machine (meant for a fresh root, as root), starts the installed
# program under Xvfb as a parent would, colours nothing, quits, then removes the package: its files
# must all be gone, the packages it brought removable again, and the child's pages left in place.
#   packaging/check-deb.sh PACKAGE.deb
set -euo pipefail
deb=$(realpath "${1:?usage: $0 PACKAGE.deb}")
export DEBIAN_FRONTEND=noninteractive
fail() { echo "check-deb: $*" >&2; exit 1; }
installed() { dpkg-query -W -f='${Status} ${Package}\n' | awk '/install ok installed/{print $4}' | sort; }
size_kb() { dpkg-query -W -f='${Status} ${Installed-Size}\n' | awk '/install ok installed/{s+=$NF} END{print s}'; }

apt-get update -qq
# The tools of this check come first, so the figures below are the package's alone.
apt-get install -y -qq --no-install-recommends xvfb xauth xdotool >/dev/null
before=$(installed)
before_kb=$(size_kb)
start=$(date +%s)
apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
echo "check-deb: installed in $(( $(date +%s) - start )) s: $(comm -13 <(echo "$before") <(installed) | wc -l) packages, $(( ($(size_kb) - before_kb) / 1024 )) MB"
dpkg -L pintaloo | sort >/tmp/pintaloo-files
for path in /usr/bin/pintaloo /usr/bin/pintaloo-page /usr/bin/pintaloo-midi /usr/lib/pintaloo/pintaloo \
    /usr/lib/pintaloo/pintaloo-seed /usr/lib/pintaloo/data/SaveQZ20/p0000.q20 /usr/lib/pintaloo/data/zirko20.mid \
    /usr/share/man/man6/pintaloo.6.gz /usr/share/doc/pintaloo/copyright /usr/share/applications/pintaloo.desktop; do
    [ -e "$path" ] || fail "the package lacks $path"
done
man -w pintaloo >/dev/null 2>&1 || [ ! -x /usr/bin/man ] || fail "man pintaloo finds no page"

# Start it as the desktop would, in a home of its own, and wait for the window.
export HOME=/tmp/check-deb-home DISPLAY=:93 SDL_AUDIODRIVER=dummy
mkdir -p "$HOME"
Xvfb :93 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
sleep 1
pintaloo-page check "$HOME/.local/share/pintaloo/SaveQZ20/p0001.q20" >/dev/null 2>&1 || true
(cd / && exec pintaloo --no-music) >/tmp/check-deb-program.log 2>&1 &
program=$!
start_ms=$(date +%s%N)
window=""
for _ in $(seq 200); do
    window=$(xdotool search --name '^Pintaloo 20$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    kill -0 "$program" 2>/dev/null || { cat /tmp/check-deb-program.log >&2; fail "the installed program ended before a window showed"; }
    sleep 0.1
done
[ -n "$window" ] || fail "no window within 20 s"
echo "check-deb: window $(( ($(date +%s%N) - start_ms) / 1000000 )) ms after starting the installed launcher"
sleep 1
xdotool key --window "$window" Return; sleep 1; xdotool key --window "$window" q; sleep 2
kill "$program" 2>/dev/null || true
wait "$program" 2>/dev/null || true
[ -f "$HOME/.local/share/pintaloo/SaveQZ20/p0001.q20" ] || fail "the launcher did not seed the pages"
pages=$(cd "$HOME/.local/share/pintaloo" && find . -type f | sort | xargs md5sum)

apt-get remove -y -qq pintaloo >/dev/null
while IFS= read -r path; do
    [ -d "$path" ] && continue
    [ ! -e "$path" ] || fail "apt remove left $path"
done </tmp/pintaloo-files
for folder in /usr/lib/pintaloo /usr/share/pintaloo /usr/share/doc/pintaloo; do
    [ ! -e "$folder" ] || fail "apt remove left $folder"
done
[ "$pages" = "$(cd "$HOME/.local/share/pintaloo" && find . -type f | sort | xargs md5sum)" ] ||
    fail "apt remove touched the child's pages"
apt-get autoremove -y -qq >/dev/null
[ "$before" = "$(installed)" ] || fail "after autoremove the packages differ: $(diff <(echo "$before") <(installed) | tr '\n' ' ')"
echo "check-deb: ok: installed, started, removed; the pages stay and the system's packages are as before"
