#!/usr/bin/env bash
# Installs a built Pintaloo into PREFIX. The files are staged inside BUILD as the user; only the copy
# into a prefix the user cannot write goes through sudo, so BUILD never holds a root-owned file. The
# list of files put there and of the folders made for them stays in PREFIX/lib/pintaloo, where
# scripts/uninstall.sh reads it, with no build and no source needed. Each file is listed with its
# SHA-256 ("h SUM PATH"), so uninstall takes away only files that are still as installed.
#   scripts/install.sh BUILD PREFIX
set -euo pipefail
if [ $# -ne 2 ] || [ -z "$2" ]; then
    echo "usage: $0 BUILD PREFIX" >&2
    exit 2
fi
build=$1
prefix=$(realpath -m -- "$2")
[ "$prefix" != / ] || { echo "install: refusing to install into /" >&2; exit 2; }
manifest_name=lib/pintaloo/installed-files

# A stage of its own: two installs from one build (a test's and a parent's) never share one.
stage=$(mktemp -d "$build/install-stage.XXXXXX")
list=$(mktemp "${TMPDIR:-/tmp}/pintaloo-install.XXXXXX")
trap 'rm -rf -- "$stage" "$list"' EXIT
DESTDIR="$stage" cmake --install "$build" --prefix "$prefix" >/dev/null
root="$stage$prefix"
[ -d "$root" ] || { echo "install: nothing was staged in $root" >&2; exit 1; }

# The nearest folder that exists decides whether the user may write there.
nearest=$prefix
while [ ! -e "$nearest" ]; do nearest=$(dirname "$nearest"); done
sudo=""
writable() { [ -w "$1" ]; }
check=("$nearest")
while IFS= read -r relative; do
    [ ! -e "$prefix/$relative" ] || check+=("$prefix/$relative")
done < <(cd "$root" && find . -mindepth 1 | sed 's|^\./||')
for path in "${check[@]}"; do
    if ! writable "$path"; then
        sudo=sudo
        echo "install: $prefix is not writable for $(id -un); copying with sudo"
        break
    fi
done

# Folders first, recording only the ones an install made: uninstall leaves the others. An update
# keeps what the earlier install made and put there, but for the files it puts there again. The
# files an older version put into share/pintaloo (where a child's pages are when PREFIX is ~/.local)
# stay where they are, listed without a sum: uninstall compares them with the pristine data.
staged=$(cd "$root" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort)
if [ -f "$prefix/$manifest_name" ]; then
    awk -v staged="$staged" 'BEGIN { n = split(staged, s, "\n"); for (i = 1; i <= n; i++) again[s[i]] = 1 }
        /^d / { print; next }
        /^f / { path = substr($0, 3); if (!(path in again)) print; next }
        /^h / { path = $0; sub(/^h [^ ]+ /, "", path); if (!(path in again)) print }' \
        "$prefix/$manifest_name" >>"$list"
fi
[ -d "$prefix" ] || { $sudo mkdir -p -- "$prefix"; echo "d ." >>"$list"; }
while IFS= read -r relative; do
    if [ ! -d "$prefix/$relative" ]; then
        $sudo mkdir -- "$prefix/$relative"
        echo "d $relative" >>"$list"
    fi
done < <(cd "$root" && find . -mindepth 1 -type d | sed 's|^\./||' | sort)
[ -d "$prefix/lib/pintaloo" ] || { $sudo mkdir -p -- "$prefix/lib/pintaloo"; echo "d lib/pintaloo" >>"$list"; }
count=0
while IFS= read -r relative; do
    $sudo cp -P --preserve=mode,timestamps -f -- "$root/$relative" "$prefix/$relative"
    if [ -L "$root/$relative" ]; then sum=link; else sum=$(sha256sum <"$root/$relative" | cut -d' ' -f1); fi
    echo "h $sum $relative" >>"$list"
    count=$((count + 1))
done <<<"$staged"
# The uninstaller goes with the files, so taking them away needs neither this checkout nor a build.
$sudo cp -- "$(dirname "$0")/uninstall.sh" "$prefix/lib/pintaloo/uninstall"
$sudo chmod 755 -- "$prefix/lib/pintaloo/uninstall"
echo "h $(sha256sum <"$(dirname "$0")/uninstall.sh" | cut -d' ' -f1) lib/pintaloo/uninstall" >>"$list"
# The list itself changes with every update, so it goes without a sum.
echo "f $manifest_name" >>"$list"
sort -u -o "$list" "$list"
$sudo cp -- "$list" "$prefix/$manifest_name"
$sudo chmod 644 -- "$prefix/$manifest_name"
echo "install: $count files in $prefix"
