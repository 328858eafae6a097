#!/usr/bin/env bash
# The real windowed game under a private Xvfb, driven by real X events from xdotool.
#
#   xdotool_click.sh GAME SCENE WORLD_X WORLD_Y EXPECT [WIDTHxHEIGHT]
#
# Starts GAME on SCENE (a scene name or a scene file), waits for its first frame, optionally
# resizes the window, clicks at the world point (the level camera: 10 units tall over the
# 480 x 800 view, centred on the origin) converted through the letterboxed view to window
# pixels, and waits for EXPECT to appear in the game's log.
# Exit codes: 0 passed, 1 failed, 77 Xvfb or xdotool missing (skipped).
#
# Sourced by record_replay.sh for the helpers below.

set -u

. "${BASH_SOURCE[0]%/*}/xvfb.sh" || exit 2

LK_SKIP=77
LK_TMP=""
LK_GAME_PID=""
LK_WID=""

lk_fail() { echo "FAIL: $*" >&2; [ -n "$LK_TMP" ] && [ -f "$LK_TMP/log.txt" ] && sed 's/^/  log: /' "$LK_TMP/log.txt" >&2; exit 1; }

lk_cleanup() {
    [ -n "$LK_GAME_PID" ] && kill "$LK_GAME_PID" 2>/dev/null && wait "$LK_GAME_PID" 2>/dev/null
    lk_xvfb_stop
    [ -n "$LK_TMP" ] && [ -z "${LK_KEEP:-}" ] && rm -rf "$LK_TMP"
    return 0
}

lk_need_tools() {
    for t in Xvfb xdotool; do
        command -v "$t" >/dev/null 2>&1 || { echo "SKIP: $t is not installed"; exit $LK_SKIP; }
    done
}

# lk_poll SECONDS COMMAND...: true once COMMAND succeeds, polling every 0.1 s.
lk_poll() {
    local until=$(( $(date +%s) + $1 )); shift
    while :; do
        "$@" && return 0
        [ "$(date +%s)" -ge "$until" ] && return 1
        sleep 0.1
    done
}

lk_has_line() { [ -f "$1" ] && grep -q -- "$2" "$1"; }

# Starts Xvfb on a display nobody uses (it picks the number itself) and exports DISPLAY.
lk_start_xvfb() {
    LK_TMP=$(mktemp -d "${TMPDIR:-/tmp}/lk-xdotool.XXXXXX")
    trap lk_cleanup EXIT
    lk_xvfb_start "$LK_TMP" || lk_fail "Xvfb did not start"
}

# lk_start_game GAME SCENE [ARGS...]: the game in the background, its log in $LK_TMP/log.txt;
# returns once its window exists and its first frame is presented.
lk_start_game() {
    local game=$1 scene=$2; shift 2
    SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$game" --scene "$scene" --log "$LK_TMP/log.txt" \
        --prefs "$LK_TMP/prefs.json" "$@" >"$LK_TMP/out.txt" 2>&1 &
    LK_GAME_PID=$!
    LK_WID=$(timeout 30 xdotool search --sync --name '^Latchkey$' | head -n 1)
    [ -n "$LK_WID" ] || { cat "$LK_TMP/out.txt" >&2; lk_fail "no Latchkey window appeared"; }
    lk_poll 30 lk_has_line "$LK_TMP/log.txt" "first frame after" || lk_fail "the game presented no frame"
}

lk_window_size() { xdotool getwindowgeometry --shell "$LK_WID" | sed -n 's/^\(WIDTH\|HEIGHT\)=//p' | tr '\n' ' '; }

# lk_resize WIDTHxHEIGHT: resizes the window and waits until the X server reports that size.
lk_resize() {
    local w=${1%x*} h=${1#*x}
    xdotool windowsize "$LK_WID" "$w" "$h" || lk_fail "xdotool windowsize failed"
    lk_poll 20 test "$(lk_window_size)" = "$w $h " || lk_fail "window is $(lk_window_size), not $w x $h"
}

# lk_world_to_window WX WY: window pixels of a world point in the letterboxed 480 x 800 view.
lk_world_to_window() {
    read -r ww wh <<<"$(lk_window_size)"
    awk -v ww="$ww" -v wh="$wh" -v x="$1" -v y="$2" 'BEGIN {
        s = ww / 480; if (wh / 800 < s) s = wh / 800
        ox = (ww - 480 * s) / 2; oy = (wh - 800 * s) / 2
        sx = 240 + 80 * x; sy = 800 - (400 + 80 * y)   # logical pixels, top-left origin
        printf "%d %d\n", ox + sx * s, oy + sy * s }'
}

lk_main() {
    if [ $# -lt 5 ]; then echo "usage: $0 GAME SCENE WORLD_X WORLD_Y EXPECT [WIDTHxHEIGHT]" >&2; exit 2; fi
    local game=$1 scene=$2 wx=$3 wy=$4 expect=$5 size=${6:-}
    [ -x "$game" ] || { echo "not an executable: $game" >&2; exit 2; }
    lk_need_tools
    lk_start_xvfb
    lk_start_game "$game" "$scene"
    [ -n "$size" ] && lk_resize "$size"
    lk_has_line "$LK_TMP/log.txt" "$expect" && lk_fail "'$expect' was logged before the click"
    local px py
    read -r px py <<<"$(lk_world_to_window "$wx" "$wy")"
    echo "window $(lk_window_size): world ($wx, $wy) -> pixel ($px, $py)"
    xdotool mousemove --window "$LK_WID" "$px" "$py" click 1 || lk_fail "xdotool click failed"
    lk_poll 30 lk_has_line "$LK_TMP/log.txt" "$expect" || lk_fail "no '$expect' in the log after the click"
    grep -- "$expect" "$LK_TMP/log.txt"
    echo "PASS"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then lk_main "$@"; fi
