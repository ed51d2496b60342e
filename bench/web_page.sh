#!/usr/bin/env bash
# The page's load on a throttled phone, before and after, side by side in one run
# (bench/web_page.mjs says what is timed):
#
#   bench/web_page.sh [REVISION] [RUNS]   REVISION: the page before (default main), built from
#                                         that commit's files and served as it served itself
#                                         (its tools/web/serve.py, else python's http.server);
#                                         RUNS: default 5
#
# The page after is this tree's build-web/, built first, served by tools/web/serve.py. Needs
# what tests/web/run.sh needs (emscripten, Chromium, puppeteer-core in build-web/test-node/).
set -euo pipefail
cd "$(dirname "$0")/.."
revision=${1:-main}
runs=${2:-5}
source tools/setup.sh
[ -z "${VELMORA_WEB_SOURCES:-}" ] && [ -d ../shared/web ] && export VELMORA_WEB_SOURCES=$(cd ../shared/web && pwd)
tools/web/build.sh
[ -d build-web/test-node/node_modules/puppeteer-core ] ||
    npm install --prefix build-web/test-node --no-audit --no-fund --silent puppeteer-core@25
before=$(mktemp -d)
trap 'rm -rf "$before"' EXIT
git archive "$revision" | tar -x -C "$before"
# Its own build script, in its own folder (the emscripten cache is shared).
(cd "$before" && tools/web/build.sh)
echo "== $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | xargs), load $(cut -d' ' -f1-3 /proc/loadavg), $(date -I)"
# Served as it served itself: by its own tools/web/serve.py where it has one.
server=plain
[ -f "$before/tools/web/serve.py" ] && server=serve:$before/tools/web/serve.py
node bench/web_page.mjs build-web/test-node/node_modules "$runs" \
    "before ($revision)=$before/build-web:$server" "after=build-web:serve"
