#!/bin/sh
# fuzz/run.sh TARGET SECONDS [libFuzzer options]
# Builds the fuzz targets with clang in build-fuzz (once; then only what changed) and runs one
# for SECONDS on a seed corpus made from the tree's own files. TARGET: prefs hints script synth
# scene, or "all" for each in turn. New inputs go to build-fuzz/corpus/TARGET, a crash to
# build-fuzz/artifacts/TARGET/. Exit status: 0 when this run found no crash.
set -e
cd "$(dirname "$0")/.."
root=$PWD
target=${1:?usage: fuzz/run.sh TARGET SECONDS [libFuzzer options]}
seconds=${2:-60}
shift; [ $# -gt 0 ] && shift
if [ "$target" = all ]; then
  for t in prefs hints script synth scene; do "$0" "$t" "$seconds" "$@" || exit 1; done
  exit 0
fi
command -v clang++ >/dev/null || { echo "fuzz/run.sh: needs clang (tools/setup.sh installs it)" >&2; exit 2; }
B=build-fuzz
if [ ! -f "$B/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$B" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLK_FUZZ=ON -DLK_WINDOWED=OFF >/dev/null
fi
cmake --build "$B" -j"${JOBS:-8}" --target "fuzz_$target" >/dev/null

# Seeds: the tree's own files of that kind, copied fresh so they follow the tree.
seeds="$B/seeds/$target"
rm -rf "$seeds"
mkdir -p "$seeds" "$B/corpus/$target" "$B/artifacts/$target"
n=0
seed() { for f in "$@"; do [ -f "$f" ] || continue; n=$((n + 1)); cp "$f" "$seeds/$n-$(basename "$f")"; done; }
case "$target" in
  prefs)  seed fuzz/seeds/prefs/* ;;
  hints)  seed resources/HelpEn.json resources/HelpRu.json tests/hints/*.json tests/hints/root/resources/*.json ;;
  script) seed scenes/*/walkthrough.txt scenes/*/test_*.txt tests/scenes/script/*.txt ;;
  synth)  seed resources/sounds.json $(grep -l '"sounds"' scenes/*/*.json) tests/scenes/bad/sound_*.json ;;
  scene)  seed $(ls scenes/*/*.json | grep -v /hint.json) tests/scenes/core/*.json tests/scenes/bad/*.json ;;
  *) echo "fuzz/run.sh: no target '$target' (prefs hints script synth scene)" >&2; exit 2 ;;
esac
dict=fuzz/json.dict
[ "$target" = script ] && dict=fuzz/script.dict
echo "fuzz $target: $seconds s, $n seed files"
before=$(ls "$B/artifacts/$target" | wc -l)
# Each run's own options may follow (-runs=N, -jobs=N, -max_len=N ...).
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} \
LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  "$B/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -dict="$dict" -artifact_prefix="$B/artifacts/$target/" "$@" "$B/corpus/$target" "$seeds" 2>&1 |
  grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss_mb|==[0-9]+==ERROR|SUMMARY|fuzz:|artifact_prefix|Test unit written|INFO: Seed)' || true
# libFuzzer's status does not survive the pipe: a new artifact is the verdict (older ones stay
# for replaying).
[ "$(ls "$B/artifacts/$target" | wc -l)" -eq "$before" ] || { echo "fuzz $target: crash kept in $B/artifacts/$target/" >&2; exit 1; }
