# Sourced by the X tests: starts a private X server and exports DISPLAY. Xvfb
# picks a free display number itself and reports it once it accepts
# connections, so parallel runs never meet on one display. The server and the
# program started as $pid end with the script (end_private_display, from the
# EXIT trap). Needs a fail function.
xvfb_out=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$xvfb_out" 2>/dev/null &
xvfb=$!

# Ends the program and the server and waits until both are gone. A server
# frees its display number before it removes its socket: one that is only
# killed may still be shutting down when the next test's server takes the
# same number, and then removes that server's socket ("could not connect to
# display"). Once the server has been waited for, its socket is gone.
end_private_display() {
    local p
    for p in ${pid:-} "$xvfb"; do
        kill "$p" 2>/dev/null
    done
    for p in ${pid:-} "$xvfb"; do
        wait "$p" 2>/dev/null
    done
    rm -f "$xvfb_out"
}
trap end_private_display EXIT

for _ in $(seq 1 100); do
    [ -s "$xvfb_out" ] && break
    kill -0 "$xvfb" 2>/dev/null || fail "Xvfb did not start"
    sleep 0.1
done
[ -s "$xvfb_out" ] || fail "Xvfb did not report its display"
export DISPLAY=":$(head -n 1 "$xvfb_out")"
