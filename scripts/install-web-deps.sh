#!/usr/bin/env bash
# Installs what the browser build and its tests need: Debian's Emscripten, the JavaScript parser its
# optimiser loads, gettext (msgfmt compiles the language catalogues), Chromium for the tests (and
# poppler-utils, which turns its printed PDF into pictures), and the npm packages pinned in
# tests/web/package-lock.json.
# Skips whatever is already there.
#   scripts/install-web-deps.sh [--for-tests]
# With --for-tests a registry that cannot be reached is said and left: the browser scenarios then
# report themselves skipped, and the rest of the tests run.
set -euo pipefail
for_tests=0
[ "${1:-}" != --for-tests ] || for_tests=1
here="$(cd "$(dirname "$0")/.." && pwd)"
packages=(emscripten node-acorn chromium timgm6mb-soundfont librsvg2-dev libcairo2-dev fonts-dejavu-core libstb-dev poppler-utils gettext zlib1g-dev
          cmake ninja-build pkg-config build-essential python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# A Node.js from elsewhere (with its own npm) will do; Debian's otherwise.
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get -o DPkg::Lock::Timeout=900 update -qq
  $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
fi
# The exact versions the lock file names, and nothing when they are there already.
cd "$here/tests/web"
if [ ! -d node_modules ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  if ! PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error; then
    if [ "$for_tests" -eq 1 ]; then
      echo "install-web-deps: the npm packages could not be fetched; the browser scenarios will be skipped" >&2
      exit 0
    fi
    cat >&2 <<'TEXT'
install-web-deps: npm could not fetch the packages pinned in tests/web/package-lock.json from the
registry (npm's error is above): js-synthesizer, the music's synthesizer that the site carries, and
puppeteer-core for the tests. The site cannot be built without them, so nothing was built.
Check the network. Behind a proxy that inspects TLS (npm says "self-signed certificate in
certificate chain"), give Node the proxy's certificate authority and run it again:
  NODE_EXTRA_CA_CERTS=/path/to/proxy-ca.crt make web
TEXT
    exit 1
  fi
fi
