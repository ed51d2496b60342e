#!/usr/bin/env bash
# The browser build and its test in Chromium (part of ./test). Skipped, saying why, only
# where what the step needs from outside cannot be had: emscripten or Chromium not
# installable, puppeteer-core not installable, or the ports' sources neither in
# VELMORA_WEB_SOURCES nor downloadable. A failure of the build or of the test fails.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/setup.sh
skip() {
    echo "== SKIPPED the browser tests: $*" >&2
    exit 0
}
velmora_install_packages "${VELMORA_WEB_PACKAGES[@]}" "${VELMORA_WEB_TEST_PACKAGES[@]}" || true
# Debian's npm only where no npm came with the machine's node (a node of its own carries one).
command -v npm >/dev/null || velmora_install_packages npm || true
missing=()
for tool in emcc sox pyftsubset rsvg-convert brotli gzip node npm; do command -v "$tool" >/dev/null || missing+=("$tool"); done
[ ${#missing[@]} -eq 0 ] || skip "cannot install ${missing[*]} (Debian packages ${VELMORA_WEB_PACKAGES[*]} ${VELMORA_WEB_TEST_PACKAGES[*]})"
# Chromium as the page's test finds it: VELMORA_CHROMIUM, else on PATH.
chromium=${VELMORA_CHROMIUM:-}
if [ -n "$chromium" ]; then
    [ -x "$chromium" ] || { echo "run.sh: VELMORA_CHROMIUM ($chromium) is not a program" >&2; exit 1; }
else
    for name in chromium chromium-browser google-chrome google-chrome-stable; do
        chromium=$(command -v "$name" || true)
        [ -n "$chromium" ] && break
    done
fi
[ -n "$chromium" ] || skip "cannot install Chromium (VELMORA_CHROMIUM may name one)"

[ -z "${VELMORA_WEB_SOURCES:-}" ] && [ -d ../shared/web ] && export VELMORA_WEB_SOURCES=../shared/web
if [ -n "${VELMORA_WEB_SOURCES:-}" ]; then
    [ -d "$VELMORA_WEB_SOURCES" ] || { echo "run.sh: VELMORA_WEB_SOURCES ($VELMORA_WEB_SOURCES) is not a folder" >&2; exit 1; }
elif ! curl -fsI --max-time 20 "$(tools/web/build.sh --image-url)" >/dev/null 2>&1; then
    skip "the ports' sources are not in VELMORA_WEB_SOURCES and cannot be downloaded here"
fi

tools/web/build.sh
# puppeteer-core drives that Chromium; it lives in a folder of the build.
modules=build-web/test-node
if [ ! -d "$modules/node_modules/puppeteer-core" ]; then
    mkdir -p "$modules"
    npm install --prefix "$modules" --no-audit --no-fund --silent puppeteer-core@25 ||
        skip "cannot install puppeteer-core with npm"
fi
VELMORA_CHROMIUM=$chromium node tests/web/page_test.mjs build-web "$modules/node_modules"
VELMORA_CHROMIUM=$chromium node tests/web/zoom_test.mjs build-web "$modules/node_modules"
# The page as a web app (served as ./play --web serves it): its own file, beside the page's.
VELMORA_CHROMIUM=$chromium node tests/web/webapp_test.mjs build-web "$modules/node_modules"
