# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the X tests: starts a private X server and exports DISPLAY. The
# server and the program started as $pid end with the script
# (end_private_display, from the EXIT trap). Needs a fail function.
#
# -noreset: by default the server resets when its last client leaves, and a
# client that connects meanwhile is turned away ("could not connect to
# display"); a script's xdotool search leaves while qve is still connecting.
#
# A server frees its display number before it has quite ended, and one that
# is killed without being waited for may still be shutting down when the next
# server takes the same number. So every script waits for its server, and the
# number is chosen from 100 up, tried in turn: Xvfb -displayfd alone takes the
# lowest free number, where the servers of other programs on this machine come
# and go. -displayfd still reports when the server accepts connections.
xvfb_out=$(mktemp)
xvfb=""

# Ends the program and the server and waits until both are gone.
end_private_display() {
    local p
    for p in ${pid:-} $xvfb; do
        kill "$p" 2>/dev/null
    done
    for p in ${pid:-} $xvfb; do
        wait "$p" 2>/dev/null
    done
    rm -f "$xvfb_out"
}
trap end_private_display EXIT

for number in $(seq 100 199); do
    Xvfb ":$number" -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$xvfb_out" 2>/dev/null &
    xvfb=$!
    # A loaded machine may take long to start it: the smoke tests' deadline.
    xvfb_end=$((SECONDS + ${smoke_deadline:-60}))
    while [ "$SECONDS" -lt "$xvfb_end" ]; do
        [ -s "$xvfb_out" ] && break 2
        kill -0 "$xvfb" 2>/dev/null || break # the number is taken: the next one
        sleep 0.1
    done
    kill -0 "$xvfb" 2>/dev/null && fail "Xvfb :$number did not report that it accepts connections"
    wait "$xvfb" 2>/dev/null
    xvfb=""
done
[ -s "$xvfb_out" ] || fail "Xvfb found no free display from :100 to :199"
export DISPLAY=":$(head -n 1 "$xvfb_out")"
