#!/usr/bin/env bash
# The private X server of an X test is gone, socket and all, by the time the
# test's script has ended: the next test's server may take the same display
# number at once, and a server still shutting down would remove its socket.
set -uo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
facts=$(mktemp)
trap 'rm -f "$facts"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for round in 1 2 3 4 5; do
    bash -c '
        fail() { echo "FAIL: $*" >&2; exit 1; }
        source "$1/private_display.sh"
        echo "$xvfb ${DISPLAY#:}" >"$2"' _ "$here" "$facts" || fail "the private display did not start"
    read -r server number <"$facts"
    [ -n "$number" ] || fail "no display number reported"
    ! kill -0 "$server" 2>/dev/null || fail "round $round: Xvfb $server still runs after its script ended"
    [ ! -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] ||
        fail "round $round: the socket of display :$number outlived its server"
done
echo "each private X server had ended, with its socket, when its script did"
