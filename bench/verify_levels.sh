#!/bin/sh
# Wall time, peak memory and simulation speed of playing every level's walkthrough.
#   bench/verify_levels.sh [path/to/latchkey]     (default: build/latchkey)
# Prints the per-level report, then the figures. Exit status is that of --verify-levels.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/latchkey}
if [ ! -x "$bin" ]; then
    echo "verify_levels.sh: no latchkey binary at $bin (build it first, or pass its path)" >&2
    exit 2
fi
if [ ! -x /usr/bin/time ]; then
    echo "verify_levels.sh: /usr/bin/time is needed (Debian package 'time')" >&2
    exit 2
fi
out=$(mktemp) || exit 2
stats=$(mktemp) || exit 2
# a save of its own, so measuring never reads or overwrites the player's progress
home=$(mktemp -d) || exit 2
export HOME="$home" XDG_DATA_HOME="$home/.local/share"
trap 'rm -rf "$out" "$stats" "$home"' EXIT
LATCHKEY_ROOT=${LATCHKEY_ROOT:-$root} /usr/bin/time -v -o "$stats" "$bin" --verify-levels --quiet >"$out"
rc=$?
cat "$out"
# per-level lines: "NUM  SCENE  pass|FAIL  SECONDS s  MS ms"
awk -v stats="$stats" '
    $3 == "pass" || $3 == "FAIL" { game += $4; levels++ }
    END {
        while ((getline line < stats) > 0) {
            if (line ~ /Maximum resident set size/) { n = split(line, f, ": "); rss = f[n] }
            if (line ~ /Elapsed \(wall clock\)/) {
                n = split(line, f, ": "); t = f[n]; m = split(t, p, ":"); wall = 0
                for (i = 1; i <= m; i++) wall = wall * 60 + p[i]
            }
        }
        printf "levels played:          %d\n", levels
        printf "wall time:              %.2f s\n", wall
        printf "peak memory:            %.1f MiB\n", rss / 1024
        printf "game seconds simulated: %.1f s\n", game
        if (wall > 0) printf "game s per wall s:      %.1f\n", game / wall
    }' "$out"
exit $rc
