# Sourced by the X tests: starts a private X server and exports DISPLAY. Xvfb
# picks a free display number itself and reports it once it accepts
# connections, so parallel runs never meet on one display. The server and the
# program started as $pid end with the script. Needs a fail function.
xvfb_out=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$xvfb_out" 2>/dev/null &
xvfb=$!
trap 'kill ${pid:-} "$xvfb" 2>/dev/null; rm -f "$xvfb_out"' EXIT
for _ in $(seq 1 100); do
    [ -s "$xvfb_out" ] && break
    kill -0 "$xvfb" 2>/dev/null || fail "Xvfb did not start"
    sleep 0.1
done
[ -s "$xvfb_out" ] || fail "Xvfb did not report its display"
export DISPLAY=":$(head -n 1 "$xvfb_out")"
