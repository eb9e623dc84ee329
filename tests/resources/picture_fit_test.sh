#!/usr/bin/env bash
# The pictures' fit check: resgen refuses a catalogue whose translations do not fit their boxes,
# naming the language, each text and its box, and embeds nothing for it.
#   picture_fit_test.sh RESGEN SOURCE_ROOT WORK_DIR
set -euo pipefail
resgen=$1
root=$2
work=$3
rm -rf "$work"
mkdir -p "$work/out"
msgfmt --check -o "$work/de.mo" "$root/tests/resources/catalogues/toolong/de.po"
failed=0
if "$resgen" embed "$root/resources/art" "$root/resources/pages" "$work/out" "$work/icon.png" \
    "$work/contact.png" "$work/de.mo" 2>"$work/stderr" >/dev/null; then
  echo "FAIL: resgen took translations too long for their boxes"
  failed=1
fi
for expected in 'de: the title "Donaudampfschifffahrtsgesellschaft" (for "Cat", cell 1) does not fit the title cell' \
                'de: "Ausmalen für die allerkleinsten Künstlerinnen und Künstler der ganzen Familie" (for "colouring for little artists") does not fit the AboutTextFrame' \
                'po/de.po needs a shorter one'; do
  if ! grep -qF "$expected" "$work/stderr"; then
    echo "FAIL: the message does not say: $expected"
    failed=1
  fi
done
if grep -q "Hund" "$work/stderr"; then
  echo "FAIL: a title that fits was named"
  failed=1
fi
[ ! -e "$work/out/resource_table.cpp" ] || { echo "FAIL: resources were written all the same"; failed=1; }
if [ $failed -ne 0 ]; then
  echo "resgen said:"
  cat "$work/stderr"
fi
[ $failed -eq 0 ] && echo "picture fit check: all cases pass"
exit $failed
