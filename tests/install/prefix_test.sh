#!/usr/bin/env bash
# make install into prefixes a parent may have, and make uninstall after it: every file goes and
# every folder install made goes, while folders that were there before stay, even when empty. The
# uninstall needs no build: it runs with the build folder gone, and from the prefix alone.
set -euo pipefail
source=${PINTALOO_SOURCE:?}
build=${PINTALOO_BUILD:?}
work=$(mktemp -d "${TMPDIR:-/tmp}/pintaloo-prefix.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
listing() { (cd "$1" && find . -mindepth 1 | sort | tr '\n' ' '); }

install_into() { make -s -C "$source" -o product install BUILD="$build" PREFIX="$1" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "make install into $1"; }; }

# name | folders there before | how uninstall is run
cases=(
    "usr-local|bin share lib share/applications|make"
    "bare|bin share|make-without-build"
    "new||installed"
    "with space|share/man|make"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name existing how <<<"$entry"
    prefix="$work/$name/prefix"
    mkdir -p "$work/$name"
    for folder in $existing; do mkdir -p "$prefix/$folder"; done
    [ -n "$existing" ] || prefix="$work/$name/made by install"
    before=$( [ -d "$prefix" ] && listing "$prefix" || echo absent)

    install_into "$prefix"
    for file in bin/pintaloo bin/pintaloo-page bin/pintaloo-midi lib/pintaloo/pintaloo share/pintaloo/zirko20.mid \
        share/man/man6/pintaloo.6.gz share/applications/pintaloo.desktop lib/pintaloo/installed-files; do
        [ -e "$prefix/$file" ] || fail "$name: install left out $file"
    done
    [ ! -e "$build/install-stage" ] || fail "$name: install left its staging folder in the build"
    # Installing twice is an update: it must not forget what the first one made.
    install_into "$prefix"

    case $how in
        make) make -s -C "$source" uninstall PREFIX="$prefix" >"$work/uninstall.log" ;;
        make-without-build) make -s -C "$source" uninstall BUILD="$work/no-such-build" PREFIX="$prefix" >"$work/uninstall.log" ;;
        installed) (cd / && env -i PATH=/usr/bin:/bin "$prefix/lib/pintaloo/uninstall" "$prefix") >"$work/uninstall.log" ;;
    esac || { cat "$work/uninstall.log" >&2; fail "$name: uninstall failed"; }
    after=$( [ -d "$prefix" ] && listing "$prefix" || echo absent)
    [ "$after" = "$before" ] || fail "$name: before install the prefix held [$before], after uninstall [$after]"
    echo "ok: $name"
done

# An install by a version that kept no list: uninstall still finds Pintaloo's own files by name, and
# only those.
prefix="$work/old/prefix"
mkdir -p "$prefix/bin" "$prefix/share/applications"
echo keep >"$prefix/bin/other"
install_into "$prefix"
rm "$prefix/lib/pintaloo/installed-files"
make -s -C "$source" uninstall PREFIX="$prefix" >"$work/uninstall.log" || fail "uninstall without a list failed"
left=$(listing "$prefix")
case $left in *pintaloo*) fail "uninstall without a list left: $left" ;; esac
[ -f "$prefix/bin/other" ] || fail "uninstall without a list removed another program"
echo "ok: an install without a list"
