#!/bin/sh
# Start-up cost, measured as a whole process:
#   headless: start, load a level, play its walkthrough, quit  (target 8 ms, 8 MiB peak)
#   windowed: start to the first presented frame under Xvfb    (target 60 ms, 32 MiB peak),
#             on the main menu and on scenes/bench/BenchPictures (30 different pictures)
#   bench/startup.sh [path/to/latchkey] [scene-folder]   (defaults: build/latchkey, 005)
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/latchkey}
folder=${2:-005}
script=$root/scenes/$folder/walkthrough.txt
[ -x "$bin" ] || { echo "startup.sh: no latchkey binary at $bin" >&2; exit 2; }
[ -f "$script" ] || { echo "startup.sh: no walkthrough at $script" >&2; exit 2; }
export LATCHKEY_ROOT=$root
stats=$(mktemp); log=$(mktemp)
trap 'rm -f "$stats" "$log"' EXIT

# best of 10 runs for time, the largest peak for memory
best=999999; peak=0
i=0
while [ $i -lt 10 ]; do
    t0=$(date +%s%N)
    /usr/bin/time -f "%M" -o "$stats" "$bin" --headless --script "$script" --quiet >/dev/null 2>&1 || { echo "walkthrough failed" >&2; exit 1; }
    t1=$(date +%s%N)
    ms=$(( (t1 - t0) / 1000000 ))
    set -- 0 $(cat "$stats")
    [ "$ms" -lt "$best" ] && best=$ms
    [ "$2" -gt "$peak" ] && peak=$2
    i=$((i + 1))
done
echo "headless start+level+walkthrough+quit ($folder): ${best} ms best of 10 (target 8 ms), peak $((peak / 1024)) MiB (target 8 MiB)"

. "$root/tests/xvfb.sh"
xdir=$(mktemp -d)
trap 'lk_xvfb_stop; rm -rf "$stats" "$log" "$xdir"' EXIT
# a display server that is already up, as on a desktop, on a number of its own choosing; best of 5 starts
if command -v Xvfb >/dev/null 2>&1 && lk_xvfb_start "$xdir"; then
    # the main menu (shapes) and a level-sized scene of 30 different pictures
    for scene in MainMenu BenchPictures; do
        bestw=999999; peakw=0
        i=0
        while [ $i -lt 5 ]; do
            # two frames: the picture is written after the last one, so the first frame's time is clean
            SDL_AUDIODRIVER=dummy /usr/bin/time -f "%M" -o "$stats" "$bin" --scene "$scene" --screenshot "$xdir/start.png" --frames 2 >"$log" 2>&1
            ms=$(grep -o '[0-9]* ms since the process started' "$log" | head -1 | cut -d' ' -f1)
            [ -n "$ms" ] && [ "$ms" -lt "$bestw" ] && bestw=$ms
            m=$(cat "$stats"); [ "$m" -gt "$peakw" ] && peakw=$m
            i=$((i + 1))
        done
        echo "windowed (Xvfb) $scene: first presented frame ${bestw} ms after the process started, best of 5 (target 60 ms), peak $((peakw / 1024)) MiB (target 32 MiB)"
    done
    lk_xvfb_stop
fi
