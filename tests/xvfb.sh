# A private Xvfb for the windowed tests and benchmarks; source it (POSIX sh or bash).
#
#   lk_xvfb_start DIR    start Xvfb, export DISPLAY; its files (display number, errors) go in DIR
#   lk_xvfb_stop         stop the Xvfb that lk_xvfb_start started
#   lk_xvfb_run CMD...   CMD under a private Xvfb of its own, then stop it; CMD's exit status
#
# Xvfb picks a free display number itself and writes it to a descriptor (-displayfd), so runs in
# parallel never race for a number the way probing for a free one (xvfb-run -a, a fixed :97) does.

LK_XVFB_PID=""

lk_xvfb_start() {
    _lk_xvfb_dir=$1
    : >"$_lk_xvfb_dir/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$_lk_xvfb_dir/display" 2>"$_lk_xvfb_dir/xvfb.err" &
    LK_XVFB_PID=$!
    # the number arrives as one line once the server accepts connections
    _lk_xvfb_until=$(( $(date +%s) + 30 ))
    until [ -s "$_lk_xvfb_dir/display" ] && [ -z "$(tail -c 1 "$_lk_xvfb_dir/display")" ]; do
        if ! kill -0 "$LK_XVFB_PID" 2>/dev/null; then
            echo "Xvfb exited before it was ready:" >&2
            cat "$_lk_xvfb_dir/xvfb.err" >&2
            LK_XVFB_PID=""
            return 1
        fi
        if [ "$(date +%s)" -ge "$_lk_xvfb_until" ]; then
            echo "Xvfb did not start within 30 s:" >&2
            cat "$_lk_xvfb_dir/xvfb.err" >&2
            lk_xvfb_stop
            return 1
        fi
        sleep 0.05
    done
    DISPLAY=":$(tr -d '[:space:]' <"$_lk_xvfb_dir/display")"
    export DISPLAY
}

lk_xvfb_stop() {
    if [ -n "$LK_XVFB_PID" ]; then
        kill "$LK_XVFB_PID" 2>/dev/null
        wait "$LK_XVFB_PID" 2>/dev/null
        LK_XVFB_PID=""
    fi
    return 0
}

lk_xvfb_run() {
    _lk_xvfb_tmp=$(mktemp -d "${TMPDIR:-/tmp}/lk-xvfb.XXXXXX") || return 1
    # a test stopped by its timeout leaves no server behind
    trap 'lk_xvfb_stop; rm -rf "$_lk_xvfb_tmp"' EXIT
    trap 'exit 143' TERM INT HUP
    if ! lk_xvfb_start "$_lk_xvfb_tmp"; then
        rm -rf "$_lk_xvfb_tmp"
        trap - EXIT TERM INT HUP
        return 1
    fi
    "$@"
    _lk_xvfb_rc=$?
    lk_xvfb_stop
    rm -rf "$_lk_xvfb_tmp"
    trap - EXIT TERM INT HUP
    return $_lk_xvfb_rc
}
