#!/bin/sh
# The browser build's budgets (tools/web.sh --bench builds it first): download size gzipped,
# page load to the first drawn frame, and a level's main-thread time per frame, in headless
# Chromium on a phone's screen.   bench/web.sh [LEVELS]   (how many levels to time; default all)
set -e
cd "$(dirname "$0")/.."
site=build-web/site
[ -f "$site/latchkey.wasm" ] || { echo "web bench: no browser build (run tools/web.sh first)" >&2; exit 2; }
pptr=$(tools/web_npm.sh)
LK_PUPPETEER=$pptr exec node bench/web_bench.mjs "$site" "$@"
