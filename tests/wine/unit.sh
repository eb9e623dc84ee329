#!/usr/bin/env bash
# The Windows services' unit tests (GoogleTest, built for MinGW) under Wine, in a fresh prefix and
# a folder of their own.
source "$(dirname "$0")/wine.sh" "$@"
tests="$WN_UNIT_TESTS"
wn_require
[ -f "$tests" ] || { echo "skipped: $tests is not built (googletest sources missing?)"; exit 77; }
wn_setup unit
mkdir -p "$RW_WORK/unit"
(cd "$RW_WORK/unit" && wine "$tests" --gtest_color=no) 2>&1 | grep -v '^ALSA lib' | tee "$RW_ART/unit.log"
code=${PIPESTATUS[0]}
[ "$code" -eq 0 ] || rw_fail "the Windows unit tests failed (exit code $code)"
rw_finish
