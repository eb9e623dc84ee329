#!/usr/bin/env bash
# The build's catalogue rule (resources/catalogues.cmake) on fixture folders: a sound catalogue is
# compiled to <lang>.mo, one whose translation breaks a format string stops the build naming the
# file, and a folder without catalogues builds (English only).
#   catalogue_rule_test.sh SOURCE_ROOT WORK_DIR
set -euo pipefail
root=$1
work=$2
fixtures=$root/tests/resources/catalogues
rm -rf "$work"
failed=0

# Configures and builds a project that compiles the catalogues of one folder; prints the build's output.
build() {
  local name=$1 po_dir=$2
  mkdir -p "$work/$name/src"
  cat >"$work/$name/src/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(catalogues NONE)
include($root/resources/catalogues.cmake)
pintaloo_catalogues(mo PO_DIR $po_dir)
add_custom_target(catalogues ALL DEPENDS \${mo})
CMAKE
  cmake -S "$work/$name/src" -B "$work/$name/build" -G Ninja >/dev/null
  cmake --build "$work/$name/build" 2>&1
}

check() {
  if ! eval "$2"; then
    echo "FAIL: $1"
    failed=1
  fi
}

if out=$(build good "$fixtures/good"); then
  check "the sound catalogue is compiled" '[ -s "$work/good/build/po/de.mo" ]'
  check "the compiled catalogue holds its translations" \
    'msgunfmt "$work/good/build/po/de.mo" | grep -q "Schmetterling"'
else
  echo "FAIL: the sound catalogue does not build:"; echo "$out"; failed=1
fi

if out=$(build bad "$fixtures/bad"); then
  echo "FAIL: a catalogue whose translation drops a placeholder was compiled"; failed=1
else
  check "the refusal names the file and the fault" \
    'grep -q "bad/de.po" <<<"$out" && grep -q "number of format" <<<"$out" && grep -q "does not match" <<<"$out"'
fi

mkdir -p "$work/none-po"
if out=$(build none "$work/none-po"); then
  check "no catalogue, nothing compiled" '[ ! -e "$work/none/build/po" ]'
else
  echo "FAIL: a folder without catalogues does not build:"; echo "$out"; failed=1
fi

[ $failed -eq 0 ] && echo "catalogue rule: all cases pass"
exit $failed
