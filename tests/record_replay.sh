#!/usr/bin/env bash
# A windowed session recorded with --record replays headless to the same end.
#
#   record_replay.sh GAME SCENE_FILE
#
# SCENE_FILE is tests/scenes/desktop/drag_key.json: the key at world (-1.5, -1.5) dragged onto
# the keyhole at (0.5, 1.5) opens the door. The session is played with real X events under
# Xvfb (press, drag, release), the game is stopped with SIGTERM, and the recorded script must
# then open the door headless, while the same script without its drag must not.
# Exit codes: 0 passed, 1 failed, 77 Xvfb or xdotool missing (skipped).

set -u
. "${BASH_SOURCE[0]%/*}/xdotool_click.sh" || exit 2

[ $# -eq 2 ] || { echo "usage: $0 GAME SCENE_FILE" >&2; exit 2; }
game=$1 scene=$2
[ -x "$game" ] || { echo "not an executable: $game" >&2; exit 2; }
lk_need_tools
lk_start_xvfb
rec=$LK_TMP/session.txt
opened="has been opened"
# played from a path with a space and a '#', which the script must keep as one scene name
mkdir -p "$LK_TMP/scene dir #1"
cp "$scene" "$LK_TMP/scene dir #1/drag key.json" || lk_fail "cannot copy $scene"
lk_start_game "$game" "$LK_TMP/scene dir #1/drag key.json" --record "$rec"

count() { grep -c "^$1" "$rec" 2>/dev/null || true; }
more_than() { [ "$(count "$1")" -gt "$2" ]; }

read -r kx ky <<<"$(lk_world_to_window -1.5 -1.5)"
read -r hx hy <<<"$(lk_world_to_window 0.5 1.5)"

# Each step waits until the recorder has seen it in a frame of its own: the game only samples
# the pointer once a frame, and a whole drag inside one frame would be a press at its end.
xdotool mousemove --window "$LK_WID" "$kx" "$ky" mousedown 1 || lk_fail "xdotool press failed"
lk_poll 30 more_than press 0 || lk_fail "the press was not recorded"
for i in 1 2 3 4 5 6; do
    before=$(count move)
    x=$(( kx + (hx - kx) * i / 6 )) y=$(( ky + (hy - ky) * i / 6 ))
    xdotool mousemove --window "$LK_WID" "$x" "$y" || lk_fail "xdotool move failed"
    lk_poll 30 more_than move "$before" || lk_fail "drag step $i was not recorded"
done
lk_poll 30 lk_has_line "$LK_TMP/log.txt" "$opened" || lk_fail "the door did not open under the dragged key"
xdotool mouseup 1 || lk_fail "xdotool release failed"
lk_poll 30 more_than release 0 || lk_fail "the release was not recorded"

# SIGTERM is a normal quit: the recorder writes the idle time since the last event, if any, and closes.
kill -TERM "$LK_GAME_PID"
lk_poll 30 sh -c "! kill -0 $LK_GAME_PID 2>/dev/null" || lk_fail "the game did not quit on SIGTERM"
wait "$LK_GAME_PID"; rc=$?
LK_GAME_PID=""
[ "$rc" -eq 0 ] || lk_fail "the game exited with $rc after SIGTERM"

echo "--- recorded session"
cat "$rec"

replay() {  # replay SCRIPT: runs it headless with "expect open" appended
    { cat "$1"; echo "expect open"; } > "$1.check"
    "$game" --headless --quiet --script "$1.check"
}
replay "$rec" || lk_fail "the recorded session did not open the door headless"
# the control: the same session with the key pressed but never moved keeps the door shut
grep -v '^move' "$rec" > "$LK_TMP/nodrag.txt"
replay "$LK_TMP/nodrag.txt" 2>"$LK_TMP/nodrag.err" && lk_fail "the door opens headless without the drag"
grep -q "door is not open" "$LK_TMP/nodrag.err" || lk_fail "the control failed otherwise: $(cat "$LK_TMP/nodrag.err")"
echo "PASS"
