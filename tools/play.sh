#!/bin/sh
# Set up, build and start the game (the main menu). Extra arguments go to the game.
set -e
cd "$(dirname "$0")/.."
tools/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target latchkey
exec ./build/latchkey "$@"
