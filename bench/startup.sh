#!/bin/sh
# Start-up cost, measured as a whole process:
#   headless: start, load a level, play its walkthrough, quit  (target 8 ms, 8 MiB peak)
#   windowed: start to the first presented frame under Xvfb    (target 60 ms, 32 MiB peak),
#             on the main menu and on scenes/bench/BenchPictures (30 different pictures)
#   bench/startup.sh [path/to/latchkey] [scene-folder]   (defaults: build/latchkey, 005)
# Each figure is the median and the best of several runs (LK_BENCH_RUNS, default 20 headless and
# 9 windowed): on a loaded machine the median says more than the best alone.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/latchkey}
folder=${2:-005}
script=$root/scenes/$folder/walkthrough.txt
[ -x "$bin" ] || { echo "startup.sh: no latchkey binary at $bin" >&2; exit 2; }
[ -f "$script" ] || { echo "startup.sh: no walkthrough at $script" >&2; exit 2; }
export LATCHKEY_ROOT=$root
stats=$(mktemp); log=$(mktemp)
# a save of its own, so measuring never reads or overwrites the player's progress
home=$(mktemp -d); export HOME="$home" XDG_DATA_HOME="$home/.local/share"
trap 'rm -rf "$stats" "$log" "$home"' EXIT

# "median M ms, best B ms" of the numbers in a file, one a line
med_best() { sort -n "$1" | awk '{a[NR]=$1} END {if (NR == 0) printf "no run measured"; else printf "median %d ms, best %d ms of %d runs", a[int((NR+1)/2)], a[1], NR}'; }
times=$(mktemp)
trap 'rm -rf "$stats" "$log" "$times" "$home"' EXIT

runs=${LK_BENCH_RUNS:-20}
peak=0
i=0
while [ $i -lt "$runs" ]; do
    t0=$(date +%s%N)
    /usr/bin/time -f "%M" -o "$stats" "$bin" --headless --script "$script" --quiet >/dev/null 2>&1 || { echo "walkthrough failed" >&2; exit 1; }
    t1=$(date +%s%N)
    echo $(( (t1 - t0) / 1000000 )) >>"$times"
    set -- 0 $(cat "$stats")
    [ "$2" -gt "$peak" ] && peak=$2
    i=$((i + 1))
done
echo "headless start+level+walkthrough+quit ($folder): $(med_best "$times") (target 8 ms), peak $((peak / 1024)) MiB (target 8 MiB)"

. "$root/tests/xvfb.sh"
xdir=$(mktemp -d)
trap 'lk_xvfb_stop; rm -rf "$stats" "$log" "$times" "$xdir" "$home"' EXIT
# a display server that is already up, as on a desktop, on a number of its own choosing
if command -v Xvfb >/dev/null 2>&1 && lk_xvfb_start "$xdir"; then
    # the main menu (shapes) and a level-sized scene of 30 different pictures
    for scene in MainMenu BenchPictures; do
        : >"$times"
        peakw=0
        i=0
        while [ $i -lt "${LK_BENCH_RUNS:-9}" ]; do
            # two frames: the picture is written after the last one, so the first frame's time is clean
            SDL_AUDIODRIVER=dummy /usr/bin/time -f "%M" -o "$stats" "$bin" --scene "$scene" --screenshot "$xdir/start.png" --frames 2 >"$log" 2>&1
            ms=$(grep -o '[0-9]* ms since the process started' "$log" | head -1 | cut -d' ' -f1)
            [ -n "$ms" ] && echo "$ms" >>"$times"
            m=$(cat "$stats"); [ "$m" -gt "$peakw" ] && peakw=$m
            i=$((i + 1))
        done
        echo "windowed (Xvfb) $scene: first presented frame after the process started, $(med_best "$times") (target 60 ms), peak $((peakw / 1024)) MiB (target 32 MiB)"
    done
    lk_xvfb_stop
fi
