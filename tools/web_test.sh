#!/bin/sh
# The browser build's tests (tools/web.sh --test runs this after the build): the engine tests as
# wasm under node, then the game in Chromium on a phone's screen, played by touch. Pictures of
# each step go to build-web/test/.
set -e
cd "$(dirname "$0")/.."
OUT=$PWD/build-web
[ -f "$OUT/site/latchkey.wasm" ] || { echo "web test: no browser build (run tools/web.sh first)" >&2; exit 2; }
status=0
echo "== engine tests as wasm under node =="
(cd "$OUT/game" && ctest --output-on-failure -j"${LK_WEB_JOBS:-4}" --timeout 600) || status=1

echo "== the game in Chromium, played by touch =="
# puppeteer-core drives Debian's Chromium
pptr=$(tools/web_npm.sh) || { echo "web test: cannot install puppeteer-core" >&2; exit 1; }
LK_PUPPETEER=$pptr timeout 600 node web/test/browser_test.mjs "$OUT/site" "$OUT/test" || status=1
exit $status
