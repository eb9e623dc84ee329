#!/usr/bin/env bash
# Runs every benchmark program of a build; the ones that need a display run only where one is set.
#   scripts/bench.sh BUILD
set -euo pipefail
build=${1:?usage: $0 BUILD}
needs_display=(bench_present)
status=0
while IFS= read -r program; do
    name=$(basename "$program")
    if [[ " ${needs_display[*]} " == *" $name "* ]] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
        echo "== $name: skipped, it needs a display"
        continue
    fi
    echo "== $name"
    "$program" || { echo "$name failed" >&2; status=1; }
done < <(find "$build" -maxdepth 3 -type f -executable -name 'bench_*' | sort)
exit $status
