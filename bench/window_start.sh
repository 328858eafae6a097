#!/usr/bin/env bash
# Cold start of the windowed game to its first presented frame, as the game logs it
# ("first frame after N ms"), a few runs each under Xvfb (if installed) and with SDL's dummy
# video driver. Each run is a fresh process on the main menu with throwaway progress.
#
#   bench/window_start.sh GAME [RUNS]
set -u
game=${1:?usage: window_start.sh GAME [RUNS]}
runs=${2:-5}
root=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
. "$root/tests/xvfb.sh"
trap 'lk_xvfb_stop; rm -rf "$tmp"' EXIT

# one_run: prints the milliseconds the game logged for one start (from entering the window
# code) and the wall time of the whole process (boot, window, two frames, exit), or nothing
one_run() {
    rm -f "$tmp/log.txt" "$tmp/prefs.json"
    local t0 t1 ms
    t0=$(date +%s%N)
    LATCHKEY_ROOT=$root SDL_AUDIODRIVER=dummy "$game" --frames 2 --quiet --log "$tmp/log.txt" \
        --prefs "$tmp/prefs.json" >/dev/null 2>&1
    t1=$(date +%s%N)
    ms=$(sed -n 's/.*first frame after \([0-9]*\) ms.*/\1/p' "$tmp/log.txt" 2>/dev/null | head -n 1)
    [ -n "$ms" ] && echo "$ms $(( (t1 - t0) / 1000000 ))"
}

series() {  # series LABEL: RUNS starts, then the figures
    local label=$1 all=() line
    for ((i = 0; i < runs; ++i)); do
        line=$(one_run)
        [ -n "$line" ] || { echo "$label: run $((i + 1)) logged no first frame" >&2; return 1; }
        all+=("$line")
    done
    printf '%s\n' "${all[@]}" | awk -v l="$label" '
        function median(a, n,   i, j, t) {
            for (i = 2; i <= n; ++i) for (j = i; j > 1 && a[j - 1] > a[j]; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
            return a[int((n + 1) / 2)] }
        { f[NR] = $1; w[NR] = $2; if (NR == 1) { f1 = $1; w1 = $2 } }
        END { printf "%-14s first frame: first run %4d ms, median %4d ms; whole process to exit: first %4d ms, median %4d ms (%d runs)\n",
              l, f1, median(f, NR), w1, median(w, NR), NR }'
}

if command -v Xvfb >/dev/null 2>&1; then
    if lk_xvfb_start "$tmp"; then
        SDL_VIDEODRIVER=x11 series "Xvfb (x11)"
        lk_xvfb_stop
    else
        echo "Xvfb did not start" >&2
    fi
else
    echo "Xvfb not installed: only the dummy driver" >&2
fi
SDL_VIDEODRIVER=dummy series "dummy driver"
