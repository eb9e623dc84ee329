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
    for file in bin/pintaloo bin/pintaloo-page bin/pintaloo-midi lib/pintaloo/pintaloo lib/pintaloo/pintaloo-seed \
        lib/pintaloo/data/zirko20.mid lib/pintaloo/data/SaveQZ20/p0000.q20 lib/pintaloo/data/SaveQZ20/p0025.q20 \
        share/man/man6/pintaloo.6.gz share/applications/pintaloo.desktop lib/pintaloo/installed-files; do
        [ -e "$prefix/$file" ] || fail "$name: install left out $file"
    done
    [ ! -e "$build/install-stage" ] || fail "$name: install left its staging folder in the build"
    [ ! -e "$prefix/share/pintaloo" ] || fail "$name: install wrote into share/pintaloo, a possible working folder"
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

# PREFIX=$HOME/.local, as the README offers to a parent without root: share/pintaloo there is the
# child's working folder. Install, a second install and uninstall leave it byte for byte as it was.
pages_of() { (cd "$1" && find . -type f | sort | xargs -d '\n' sha256sum); }
colour_page() { printf 'coloured by a child' >>"$1"; touch -d '+1 minute' "$1"; }
new_home() {
    home="$work/$1/home"
    prefix="$home/.local"
    child="$prefix/share/pintaloo"
    mkdir -p "$child/SaveQZ20" "$prefix/bin"
    cp "$build"/data/SaveQZ20/p*.q20 "$child/SaveQZ20/"
    cp "$build/data/zirko20.mid" "$child/"
    colour_page "$child/SaveQZ20/p0001.q20"
}
new_home home
before=$(listing "$prefix")
pages=$(pages_of "$child")
install_into "$prefix"
[ "$(pages_of "$child")" = "$pages" ] || fail "home: install changed the child's working folder"
install_into "$prefix"
[ "$(pages_of "$child")" = "$pages" ] || fail "home: a second install changed the child's working folder"
HOME=$home make -s -C "$source" uninstall PREFIX="$prefix" >"$work/uninstall.log" || fail "home: uninstall failed"
[ "$(pages_of "$child")" = "$pages" ] || fail "home: uninstall changed the child's working folder"
[ "$(listing "$prefix")" = "$before" ] || fail "home: before install [$before], after uninstall [$(listing "$prefix")]"
echo "ok: PREFIX=~/.local leaves the child's pages as they were"

# An install by an older version, which put the pristine pages into share/pintaloo and listed them
# without sums. That install is made here from this one: its data moved to the old place, its list
# rewritten in the old form. The child then colours page 1.
old_install() {
    install_into "$prefix"
    cp -r "$prefix/lib/pintaloo/data/." "$child/"
    rm -r "$prefix/lib/pintaloo/data"
    sed -i -e 's|^h [^ ]* |f |' -e 's|lib/pintaloo/data|share/pintaloo|' -e '\|^d share/pintaloo|d' "$prefix/lib/pintaloo/installed-files"
    colour_page "$child/SaveQZ20/p0001.q20"
    coloured=$(sha256sum <"$child/SaveQZ20/p0001.q20")
}
# name | what follows the old install
cases=(
    "old-then-update|install"
    "old-uninstalled|none"
    "old-without-list|drop-list"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name then <<<"$entry"
    home="$work/$name/home"; prefix="$home/.local"; child="$prefix/share/pintaloo"
    mkdir -p "$prefix/bin"
    old_install
    case $then in
        install) install_into "$prefix" ;;
        drop-list) rm "$prefix/lib/pintaloo/installed-files"; cp -r "$build/data/." "$prefix/lib/pintaloo/data/" ;;
    esac
    HOME=$home make -s -C "$source" uninstall PREFIX="$prefix" >"$work/uninstall.log" ||
        { cat "$work/uninstall.log" >&2; fail "$name: uninstall failed"; }
    [ "$(sha256sum <"$child/SaveQZ20/p0001.q20" 2>/dev/null)" = "$coloured" ] || fail "$name: the coloured page is gone or changed"
    # Without a list the folders install made are not known, and stay.
    if [ "$then" = drop-list ]; then
        left=$(cd "$prefix" && find . -mindepth 1 -not -type d | sort | tr '\n' ' ')
        want="./share/pintaloo/SaveQZ20/p0001.q20 "
    else
        left=$(listing "$prefix")
        want="./bin ./share ./share/pintaloo ./share/pintaloo/SaveQZ20 ./share/pintaloo/SaveQZ20/p0001.q20 "
    fi
    [ "$left" = "$want" ] || fail "$name: after uninstall the prefix holds [$left], wanted [$want]"
    grep -q 'p0001.q20' "$work/uninstall.log" || fail "$name: uninstall did not say which page it kept"
    echo "ok: $name keeps the coloured page and takes away the untouched copies"
done
