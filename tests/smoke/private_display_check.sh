#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The private X server of the X tests keeps what a client left on it when the
# client goes (it does not reset, turning away a client that connects
# meanwhile), and it is gone, socket and all, by the time the test's script has
# ended: the next test's server may take the same display number at once.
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
        # A property set by one client is still there for the next.
        xprop -root -f QVE_MARK 8s -set QVE_MARK kept || fail "xprop could not set a property"
        xprop -root QVE_MARK | grep -q kept || fail "the server reset when its last client left"
        echo "$xvfb ${DISPLAY#:}" >"$2"' _ "$here" "$facts" || fail "round $round"
    read -r server number <"$facts"
    [ -n "$number" ] || fail "no display number reported"
    ! kill -0 "$server" 2>/dev/null || fail "round $round: Xvfb $server still runs after its script ended"
    [ ! -e "/tmp/.X11-unix/X$number" ] ||
        fail "round $round: the socket of display :$number outlived its server"
done
echo "each private X server kept its state between clients and had ended, socket and all, with its script"
