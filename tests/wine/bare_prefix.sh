# Shared by the Wine scenarios whose programs end without opening a window (the language checks):
# no X screen, a fresh prefix in a temporary folder ($work/prefix), removed with the folder on exit.
# bare_prefix_require TOOL...: skip (77) unless Wine and the tools are there. bare_prefix_boot: the
# folder and the prefix. Sourced, not run.
bare_prefix_require() {
    local tool
    for tool in wine wineboot wineserver "$@"; do
        command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed (make windows installs it)"; exit 77; }
    done
}

bare_prefix_boot() {
    work=$(mktemp -d)
    export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
    wineboot -i >/dev/null 2>&1
}
