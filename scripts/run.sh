#!/usr/bin/env bash
# Runs Pintaloo in the per-user working folder, seeding it with the pristine pages and song first.
#   scripts/run.sh BINARY [args...]
# The pristine data is taken from the data folder beside the binary (the build's data/), and the
# seeding step (pintaloo-seed) from beside the binary too.
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 BINARY [args...]" >&2
  exit 2
fi
binary="$(cd "$(dirname "$1")" && pwd)/${1##*/}"
shift
folder="${binary%/*}"
pristine="$folder/data"
work="${XDG_DATA_HOME:-$HOME/.local/share}/pintaloo"

if [ ! -d "$pristine" ]; then
  echo "$0: no pristine data in $pristine (build the pintaloo_data target)" >&2
  exit 1
fi
# Never over a file already there (the child's colouring), never through a link: see pintaloo-seed.
# A page it could not place is said by the step; the program shows such a page as missing.
"$folder/pintaloo-seed" "$pristine" "$work" || true
cd "$work"
exec "$binary" "$@"
