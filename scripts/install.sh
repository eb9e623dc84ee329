#!/usr/bin/env bash
# Installs a built Pintaloo into PREFIX. The files are staged inside BUILD as the user; only the copy
# into a prefix the user cannot write goes through sudo, so BUILD never holds a root-owned file. The
# list of files put there and of the folders made for them stays in PREFIX/lib/pintaloo, where
# scripts/uninstall.sh reads it, with no build and no source needed.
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
# keeps what the earlier install made and put there.
[ ! -f "$prefix/$manifest_name" ] || grep -E '^[df] ' "$prefix/$manifest_name" >>"$list" || true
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
    echo "f $relative" >>"$list"
    count=$((count + 1))
done < <(cd "$root" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort)
# The uninstaller goes with the files, so taking them away needs neither this checkout nor a build.
$sudo cp -- "$(dirname "$0")/uninstall.sh" "$prefix/lib/pintaloo/uninstall"
$sudo chmod 755 -- "$prefix/lib/pintaloo/uninstall"
echo "f lib/pintaloo/uninstall" >>"$list"
echo "f $manifest_name" >>"$list"
sort -u -o "$list" "$list"
$sudo cp -- "$list" "$prefix/$manifest_name"
$sudo chmod 644 -- "$prefix/$manifest_name"
echo "install: $count files in $prefix"
