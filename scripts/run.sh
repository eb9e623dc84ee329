#!/usr/bin/env bash
# Runs Pintaloo in the per-user working folder, seeding it with the pristine pages and song first.
#   scripts/run.sh BINARY [args...]
# The pristine data is taken from the data folder beside the binary (the build's data/).
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 BINARY [args...]" >&2
  exit 2
fi
binary="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
shift
pristine="$(dirname "$binary")/data"
work="${XDG_DATA_HOME:-$HOME/.local/share}/pintaloo"

seed() {
  local from="$1" to="$2"
  mkdir -p "$to/SaveQZ20"
  # never overwrite: a page file already there holds the child's colouring
  for page in "$from"/SaveQZ20/p*.q20; do
    [ -e "$page" ] || continue
    [ -e "$to/SaveQZ20/$(basename "$page")" ] || cp "$page" "$to/SaveQZ20/"
  done
  [ -e "$to/zirko20.mid" ] || { [ ! -e "$from/zirko20.mid" ] || cp "$from/zirko20.mid" "$to/"; }
}

if [ ! -d "$pristine" ]; then
  echo "$0: no pristine data in $pristine (build the pintaloo_data target)" >&2
  exit 1
fi
seed "$pristine" "$work"
cd "$work"
exec "$binary" "$@"
