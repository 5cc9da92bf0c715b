#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real qve on a private Xvfb display, finds its window,
# checks its caption and its fixed 681 x 612 client area under the menu bar, and
# ends it through File > 終了, which must end the program at once.
set -uo pipefail
qve=$1
caption='やっつけQuorvel Editor 0.17'

fail() {
    echo "FAIL: $*" >&2
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/private_display.sh"
# A state folder of its own: no recovery copy of another run is offered.
export XDG_STATE_HOME=$(mktemp -d)

"$qve" &
pid=$!

win=""
for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || fail "qve ended before its window appeared"
    win=$(xdotool search --onlyvisible --pid "$pid" --name 'Quorvel' 2>/dev/null | head -n 1)
    [ -n "$win" ] && break
    sleep 0.2
done
[ -n "$win" ] || fail "no window of qve appeared"

name=$(xdotool getwindowname "$win")
[ "$name" = "$caption" ] || fail "caption is '$name'"

info=$(xwininfo -id "$win")
width=$(awk '/^ *Width:/ {print $2}' <<<"$info")
height=$(awk '/^ *Height:/ {print $2}' <<<"$info")
menu=$((height - 612))
[ "$width" -eq 681 ] || fail "window width $width, expected 681"
# The client area is 612 pixels high under a menu bar of one text line.
{ [ "$menu" -ge 10 ] && [ "$menu" -le 60 ]; } || fail "window height $height leaves a menu bar of $menu pixels"

hints=$(xprop -id "$win" WM_NORMAL_HINTS)
grep -q "minimum size: 681 by $height" <<<"$hints" || fail "no fixed minimum size: $hints"
grep -q "maximum size: 681 by $height" <<<"$hints" || fail "no fixed maximum size: $hints"

# File > 終了: open the File menu, wrap to its last item and choose it.
xdotool mousemove --window "$win" 12 $((menu / 2)) click 1
sleep 0.5
xdotool key Up
sleep 0.2
xdotool key Return
for _ in $(seq 1 50); do
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        rc=$?
        [ "$rc" -eq 0 ] || fail "qve ended with status $rc"
        echo "qve window: '$name', client 681 x 612 under a $menu-pixel menu bar; ended by 終了"
        rm -rf "$XDG_STATE_HOME"
        exit 0
    fi
    sleep 0.2
done
fail "qve is still running after File > 終了"
