#!/usr/bin/env bash
# Builds the Debian package BUILD/pintaloo_<version>_amd64.deb from a release build of the product
# alone (in BUILD/deb), with Depends computed by dpkg-shlibdeps, and checks it with lintian.
#   [JOBS=N] packaging/make-deb.sh BUILD       (make deb passes its JOBS)
set -euo pipefail
build=${1:?usage: $0 BUILD}
source=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$build"
build=$(cd "$build" && pwd)
tree="$build/deb"
# Built with the hardening Debian's own packages get.
cmake -S "$source" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPINTALOO_TESTS=OFF \
    -DPINTALOO_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/usr \
    "-DCMAKE_C_FLAGS=-D_FORTIFY_SOURCE=2 -fstack-protector-strong" \
    "-DCMAKE_CXX_FLAGS=-D_FORTIFY_SOURCE=2 -fstack-protector-strong" \
    "-DCMAKE_EXE_LINKER_FLAGS=-Wl,-z,relro,-z,now" >/dev/null
cmake --build "$tree" -j "${JOBS:-$(nproc)}" --target pintaloo_product
rm -f "$tree"/pintaloo_*.deb
(cd "$tree" && cpack -G DEB >/dev/null)
deb=$(ls "$tree"/pintaloo_*_amd64.deb)
mv -f "$deb" "$build/"
deb="$build/$(basename "$deb")"
echo "built $deb"
dpkg-deb --field "$deb" Depends
if command -v lintian >/dev/null; then
    # Errors fail the build; warnings are printed for the record.
    lintian --fail-on error "$deb" || { echo "lintian found errors in $deb" >&2; exit 1; }
fi
