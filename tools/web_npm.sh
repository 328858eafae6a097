#!/bin/sh
# Installs puppeteer-core (npm, the version web/test/package-lock.json names) once beside the
# browser build, for its test and benchmark; prints the folder to give as LK_PUPPETEER.
set -e
cd "$(dirname "$0")/.."
NODE_DIR=$PWD/build-web/node
if ! cmp -s web/test/package-lock.json "$NODE_DIR/package-lock.json" || [ ! -d "$NODE_DIR/node_modules/puppeteer-core" ]; then
    rm -rf "$NODE_DIR" && mkdir -p "$NODE_DIR"
    cp web/test/package.json web/test/package-lock.json "$NODE_DIR/"
    (cd "$NODE_DIR" && npm ci --no-audit --no-fund --silent >&2) || { echo "cannot install puppeteer-core" >&2; exit 1; }
fi
echo "$NODE_DIR/node_modules/puppeteer-core"
