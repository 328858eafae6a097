#!/bin/sh
# Set up, build and run every test: a release build, then a Debug build with AddressSanitizer,
# LeakSanitizer and UndefinedBehaviorSanitizer so memory errors and leaks fail too, then each
# fuzz target for a short while, then the browser build's tests where its toolchain is here.
set -e
cd "$(dirname "$0")/.."
tools/setup.sh
JOBS="$(nproc)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$JOBS"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DLK_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$JOBS"
# leaks fail the sanitizer build too; tests/lsan.supp names the system library we cannot fix
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
echo "== sanitizer build =="
(cd build-asan && ctest --output-on-failure -j"$JOBS" --timeout 600) || status=1
echo "== release build =="
(cd build && ctest --output-on-failure -j"$JOBS" --timeout 600) || status=1
# A short bounded run of each fuzz target when clang is here; fuzz/run.sh TARGET SECONDS runs
# one for longer.
if command -v clang++ >/dev/null 2>&1; then
  echo "== fuzz targets =="
  for t in prefs hints script synth scene; do
    fuzz/run.sh "$t" "${LK_FUZZ_SECONDS:-20}" || status=1
  done
fi
# The browser build and its tests (engine tests as wasm under node, the game in Chromium played
# by touch) where the web toolchain is installed; tools/web.sh installs it.
if why=$(tools/web.sh --check); then
  echo "== browser build =="
  LK_WEB_JOBS="$JOBS" tools/web.sh --test || status=1
else
  echo "== browser build: NOT RUN: $why =="
fi
exit $status
