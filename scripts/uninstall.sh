#!/usr/bin/env bash
# Takes away what scripts/install.sh put into PREFIX: the files it lists in PREFIX/lib/pintaloo that
# are still as installed, then the folders that install made, when they are empty. A folder that was
# there before stays, empty or not, and so does a file changed since. Needs no build and no source.
# Nothing outside PREFIX is touched.
#
# An older version installed the pristine pages and song into PREFIX/share/pintaloo, which is the
# child's working folder when PREFIX is ~/.local. A file there goes only when it is the same as the
# pristine copy in PREFIX/lib/pintaloo/data, or, with no such copy, when it has not been written since
# that install's list was: a page the child coloured always stays. Without a list (an install older
# still) Pintaloo's own files are found by name, under the same rule for share/pintaloo.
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
pristine="$prefix/lib/pintaloo/data"
old_place=share/pintaloo

sudo=""
if [ ! -w "$prefix" ] || { [ -e "$manifest" ] && [ ! -w "$prefix/lib/pintaloo" ]; }; then
    sudo=sudo
    echo "uninstall: $prefix is not writable for $(id -un); removing with sudo"
fi
# Only paths inside the prefix: a damaged list cannot reach out of it.
inside() { case "/$1/" in */../*) return 1 ;; esac; [ -n "$1" ]; }

removed=0
kept=()
folders=()
doomed=()
# An older install's file in share/pintaloo: may it go?
old_copy_unchanged() {
    local relative=$1 reference="$pristine/${1#"$old_place"/}"
    if [ -f "$reference" ]; then
        cmp -s -- "$prefix/$relative" "$reference"
    else
        [ -f "$manifest" ] && [ ! "$prefix/$relative" -nt "$manifest" ]
    fi
}
# Decides first and removes after, so the pristine copies are still there to compare with.
consider() {
    local kind=$1 sum=$2 relative=$3 target="$prefix/$3"
    [ -e "$target" ] || [ -L "$target" ] || return 0
    case $relative in
        "$old_place"/*)
            if ! old_copy_unchanged "$relative"; then kept+=("$relative"); return 0; fi ;;
        *)
            if [ "$kind" = h ] && [ "$sum" != link ] &&
                [ "$(sha256sum <"$target" | cut -d' ' -f1)" != "$sum" ]; then
                kept+=("$relative"); return 0
            fi ;;
    esac
    doomed+=("$relative")
}
if [ -f "$manifest" ]; then
    while IFS= read -r line || [ -n "$line" ]; do
        kind=${line%% *}
        rest=${line#* }
        sum=""
        if [ "$kind" = h ]; then sum=${rest%% *}; rest=${rest#* }; fi
        inside "$rest" || continue
        case $kind in
            f | h) consider "$kind" "$sum" "$rest" ;;
            d) folders+=("$rest") ;;
        esac
    done <"$manifest"
else
    echo "uninstall: no list of installed files in $prefix/lib/pintaloo; removing Pintaloo's own files by name"
    [ ! -f "$prefix/bin/pintaloo" ] || ! grep -q 'lib/pintaloo/pintaloo' "$prefix/bin/pintaloo" 2>/dev/null ||
        doomed+=(bin/pintaloo)
    for relative in bin/pintaloo-page bin/pintaloo-midi share/applications/pintaloo.desktop \
        share/man/man6/pintaloo.6.gz share/man/man1/pintaloo-page.1.gz share/man/man1/pintaloo-midi.1.gz \
        share/icons/hicolor/*/apps/pintaloo.png share/icons/hicolor/scalable/apps/pintaloo.svg; do
        for target in "$prefix"/$relative; do
            [ -e "$target" ] && doomed+=("${target#"$prefix"/}")
        done
    done
    for relative in lib/pintaloo share/doc/pintaloo "$old_place"; do
        [ -d "$prefix/$relative" ] || continue
        while IFS= read -r file; do
            consider f "" "${file#"$prefix"/}"
        done < <(find "$prefix/$relative" \( -type f -o -type l \))
        while IFS= read -r folder; do
            folders+=("${folder#"$prefix"/}")
        done < <(find "$prefix/$relative" -type d)
    done
fi
for relative in ${doomed[@]+"${doomed[@]}"}; do
    $sudo rm -f -- "$prefix/$relative"
    removed=$((removed + 1))
done

# Deepest first; rmdir leaves a folder that still holds something, ours or not.
if [ ${#folders[@]} -gt 0 ]; then
    while IFS= read -r relative; do
        if [ "$relative" = . ]; then target=$prefix; else target="$prefix/$relative"; fi
        [ ! -d "$target" ] || $sudo rmdir -- "$target" 2>/dev/null || true
    done < <(printf '%s\n' "${folders[@]}" | awk '{ print gsub("/", "/") " " $0 }' | sort -k1,1nr -k2r | cut -d' ' -f2-)
fi
echo "uninstall: removed $removed files from $prefix"
if [ ${#kept[@]} -gt 0 ]; then
    echo "uninstall: kept ${#kept[@]} files changed since they were installed (a child's pages among them, maybe):"
    printf '  %s\n' "${kept[@]/#/$prefix/}"
fi
