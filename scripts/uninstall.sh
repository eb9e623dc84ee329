#!/usr/bin/env bash
# Removes from PREFIX every file that `cmake --install BUILD --prefix PREFIX` puts there, and the
# folders that leaves empty. The list comes from installing the same build into a scratch folder, so
# it is right for any prefix, whichever one was installed last. Nothing outside PREFIX is touched:
# a child's pages in ~/.local/share/pintaloo stay.
#   scripts/uninstall.sh BUILD PREFIX
set -euo pipefail
if [ $# -ne 2 ] || [ -z "$2" ]; then
    echo "usage: $0 BUILD PREFIX" >&2
    exit 2
fi
build=$1
prefix=$(cd "$2" 2>/dev/null && pwd) || { echo "uninstall: $2 does not exist, nothing to do"; exit 0; }
[ "$prefix" != / ] || { echo "uninstall: refusing to work on /" >&2; exit 2; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/pintaloo-uninstall.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# The install manifest of the build folder belongs to the last real install: keep it as it was.
manifest="$build/install_manifest.txt"
[ ! -e "$manifest" ] || cp -p "$manifest" "$scratch/manifest.kept"
cmake --install "$build" --prefix "$scratch/root" >/dev/null
cp "$manifest" "$scratch/list"
if [ -e "$scratch/manifest.kept" ]; then mv "$scratch/manifest.kept" "$manifest"; else rm -f "$manifest"; fi

removed=0
folders=()
while IFS= read -r staged || [ -n "$staged" ]; do
    relative=${staged#"$scratch/root/"}
    [ "$relative" != "$staged" ] || continue
    target="$prefix/$relative"
    if [ -e "$target" ] || [ -L "$target" ]; then
        rm -f -- "$target"
        removed=$((removed + 1))
    fi
    folders+=("$(dirname "$target")")
done <"$scratch/list"

# Deepest first; rmdir leaves any folder that still holds something, ours or not.
printf '%s\n' "${folders[@]}" | sort -u -r | while IFS= read -r folder; do
    while [ "$folder" != "$prefix" ] && [ "${folder#"$prefix/"}" != "$folder" ]; do
        rmdir -- "$folder" 2>/dev/null || break
        folder=$(dirname "$folder")
    done
done
echo "uninstall: removed $removed files from $prefix"
