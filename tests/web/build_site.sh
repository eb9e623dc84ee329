#!/usr/bin/env bash
# Builds the site for the browser tests into OUT (exit 77, skipped, when the tools are missing:
# `make web` installs them).
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="$1"
for tool in emcmake em++ node; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is missing (make web installs it)"
    exit 77
  fi
done
if [ ! -d "$here/tests/web/node_modules/js-synthesizer" ] || [ ! -d "$here/tests/web/node_modules/puppeteer-core" ]; then
  echo "skipped: the npm packages are missing (make web installs them)"
  exit 77
fi
exec bash "$here/scripts/build-web.sh" "$out"
