#!/usr/bin/env bash
# Takes away what scripts/install.sh put into PREFIX: the files it lists in PREFIX/lib/pintaloo,
# then the folders that install made, when they are empty. A folder that was there before stays,
# empty or not. Needs no build and no source. Without that list (an install by an older version) it
# removes only Pintaloo's own files and folders, by name. Nothing outside PREFIX is touched: a
# child's pages in ~/.local/share/pintaloo stay.
#   scripts/uninstall.sh PREFIX
set -euo pipefail
if [ $# -ne 1 ] || [ -z "$1" ]; then
    echo "usage: $0 PREFIX" >&2
    exit 2
fi
[ -d "$1" ] || { echo "uninstall: $1 does not exist, nothing to do"; exit 0; }
prefix=$(cd "$1" && pwd)
[ "$prefix" != / ] || { echo "uninstall: refusing to work on /" >&2; exit 2; }
manifest="$prefix/lib/pintaloo/installed-files"

sudo=""
if [ ! -w "$prefix" ] || { [ -e "$manifest" ] && [ ! -w "$prefix/lib/pintaloo" ]; }; then
    sudo=sudo
    echo "uninstall: $prefix is not writable for $(id -un); removing with sudo"
fi
# Only paths inside the prefix: a damaged list cannot reach out of it.
inside() { case "/$1/" in */../*) return 1 ;; esac; [ -n "$1" ]; }

removed=0
folders=()
if [ -f "$manifest" ]; then
    while IFS= read -r line || [ -n "$line" ]; do
        kind=${line%% *}
        relative=${line#* }
        inside "$relative" || continue
        case $kind in
            f) if [ -e "$prefix/$relative" ] || [ -L "$prefix/$relative" ]; then
                   $sudo rm -f -- "$prefix/$relative"; removed=$((removed + 1))
               fi ;;
            d) folders+=("$relative") ;;
        esac
    done <"$manifest"
else
    echo "uninstall: no list of installed files in $prefix/lib/pintaloo; removing Pintaloo's own files by name"
    [ ! -f "$prefix/bin/pintaloo" ] || ! grep -q 'lib/pintaloo/pintaloo' "$prefix/bin/pintaloo" 2>/dev/null ||
        { $sudo rm -f -- "$prefix/bin/pintaloo"; removed=$((removed + 1)); }
    for relative in bin/pintaloo-page bin/pintaloo-midi share/applications/pintaloo.desktop \
        share/man/man6/pintaloo.6.gz share/man/man1/pintaloo-page.1.gz share/man/man1/pintaloo-midi.1.gz \
        share/icons/hicolor/*/apps/pintaloo.png share/icons/hicolor/scalable/apps/pintaloo.svg; do
        for target in "$prefix"/$relative; do
            [ -e "$target" ] || continue
            $sudo rm -f -- "$target"; removed=$((removed + 1))
        done
    done
    for relative in lib/pintaloo share/pintaloo share/doc/pintaloo; do
        [ -d "$prefix/$relative" ] || continue
        removed=$((removed + $(find "$prefix/$relative" -type f | wc -l)))
        $sudo rm -rf -- "${prefix:?}/$relative"
    done
fi

# Deepest first; rmdir leaves a folder that still holds something, ours or not.
if [ ${#folders[@]} -gt 0 ]; then
    while IFS= read -r relative; do
        if [ "$relative" = . ]; then target=$prefix; else target="$prefix/$relative"; fi
        [ ! -d "$target" ] || $sudo rmdir -- "$target" 2>/dev/null || true
    done < <(printf '%s\n' "${folders[@]}" | awk '{ print gsub("/", "/") " " $0 }' | sort -k1,1nr -k2r | cut -d' ' -f2-)
fi
echo "uninstall: removed $removed files from $prefix"
