#!/usr/bin/env bash
# The browser build and its test in Chromium (part of ./test). Skipped, saying so, only where
# emscripten or Chromium cannot be installed.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/setup.sh
if ! velmora_install_packages "${VELMORA_WEB_PACKAGES[@]}" "${VELMORA_WEB_TEST_PACKAGES[@]}" ||
    ! command -v emcc >/dev/null || ! command -v chromium >/dev/null || ! command -v npm >/dev/null; then
    echo "== SKIPPED the browser tests: emscripten, Chromium or npm cannot be installed here" >&2
    exit 0
fi
[ -z "${VELMORA_WEB_SOURCES:-}" ] && [ -d ../shared/web ] && export VELMORA_WEB_SOURCES=../shared/web
tools/web/build.sh
# puppeteer-core drives Debian's Chromium; it lives in a folder of the build.
modules=build-web/test-node
if [ ! -d "$modules/node_modules/puppeteer-core" ]; then
    mkdir -p "$modules"
    npm install --prefix "$modules" --no-audit --no-fund --silent puppeteer-core@25
fi
node tests/web/page_test.mjs build-web "$modules/node_modules"
