#!/bin/sh
# A scene change in the window to the first presented frame of the new scene (target 50 ms):
# the main menu to the most drawn levels, one to the next, and back, each change met for the
# first time in a fresh process (lk_scene_bench), under a private Xvfb; median and worst of
# RUNS processes per change, at the design size and at a desktop window's size.
#
#   bench/scene_change.sh [path/to/lk_scene_bench] [RUNS] [WIDTHxHEIGHT...]
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/lk_scene_bench}
runs=${2:-5}
[ $# -gt 2 ] && shift 2 || set --
sizes=${*:-480x800 551x918}
[ -x "$bin" ] || { echo "scene_change.sh: no lk_scene_bench at $bin (a windowed build makes it)" >&2; exit 2; }
command -v Xvfb >/dev/null 2>&1 || { echo "scene_change.sh: Xvfb is not installed" >&2; exit 2; }
export LATCHKEY_ROOT=$root SDL_AUDIODRIVER=dummy
. "$root/tests/xvfb.sh"
xdir=$(mktemp -d)
trap 'lk_xvfb_stop; rm -rf "$xdir"' EXIT
lk_xvfb_start "$xdir" || exit 2
status=0
for size in $sizes; do
    : >"$xdir/all"
    i=0
    while [ $i -lt "$runs" ]; do
        LATCHKEY_WINDOW_SIZE=$size "$bin" >"$xdir/run" 2>&1 || { cat "$xdir/run" >&2; exit 1; }
        cat "$xdir/run" >>"$xdir/all"
        i=$((i + 1))
    done
    echo "window $size, $runs runs:"
    # lines: FROM -> TO N ms; per change in order of the tour, the median and the worst
    awk -v target=50 '
        { key = $1 " -> " $3; if (!(key in n)) order[++k] = key; v[key, ++n[key]] = $4 }
        END {
            over = 0
            for (i = 1; i <= k; ++i) {
                key = order[i]; m = n[key]
                for (a = 2; a <= m; ++a) for (b = a; b > 1 && v[key, b - 1] > v[key, b]; --b) { t = v[key, b]; v[key, b] = v[key, b - 1]; v[key, b - 1] = t }
                med = v[key, int((m + 1) / 2)]
                printf "  %-24s median %6.1f ms, worst %6.1f ms\n", key, med, v[key, m]
                if (med > target) over = 1
            }
            printf "  %s (target %d ms for the median)\n", over ? "OVER" : "within", target
            exit over
        }' "$xdir/all" || status=1
done
exit $status
