# What the Wine figures' scripts share: a scratch folder, a private Xvfb 1024 x 768, a Wine prefix
# made there (its server kept running, as a booted Windows would be), the statistics helpers, and
# the loader that runs a 64-bit program as its own process. Sourced, after `build` and `windows`
# are set:   source wine_bench.sh NAME
wb_name=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/pintaloo-wine-$wb_name.XXXXXX")
xvfb_pid=""
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
cleanup() {
    wineserver -k >/dev/null 2>&1
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
median() { sort -n | awk '{v[NR] = $1} END {if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
range() { sort -n | awk 'NR == 1 {lo = $1} {hi = $1} END {if (NR) printf "%s-%s", lo, hi; else print "-"}'; }
field() { sed -n "s/.*\\b$1=\\([^ ]*\\).*/\\1/p"; }

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
export DISPLAY=":$(tr -d '\n' <"$scratch/display")"

# wb_make_prefix: a fresh prefix; prints how long it took.
wb_make_prefix() {
    local start
    start=$(date +%s.%N)
    wineboot -i >/dev/null 2>&1
    wineserver -w
    echo "A fresh Wine prefix: $(echo "$(date +%s.%N) - $start" | bc | xargs printf '%.1f') s"
    wineserver -p >/dev/null 2>&1 &
}
appdata="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Pintaloo"
# The 64-bit program through Wine's 64-bit loader, so that the process measured is the program's own
# (Wine's 32-bit loader, `wine` once wine32 is installed, would hand it to a new process).
wine64=$(command -v wine64 || echo /usr/lib/wine/wine64)
[ -x "$wine64" ] || wine64=wine
