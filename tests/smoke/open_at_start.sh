#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real qve with a project file on a private Xvfb display. A good file
# is opened into the window, and File > "保存" proposes it again: accepting the
# Save dialog as it opens writes the opened model back over the same file. A
# file of another version brings the message box (caption "qve") over the
# editor.
set -uo pipefail
qve=$(realpath "$1")
data=$(realpath "$2")
work=$(mktemp -d)
# A state folder of its own: no recovery copy of another run is offered, and
# none is left behind.
export XDG_STATE_HOME=$work/state

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/private_display.sh"
trap 'end_private_display; rm -rf "$work"' EXIT

# Sets win to the editor's window.
main_window() {
    win=""
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || fail "qve ended before its window appeared: $(cat "$work/qve.err" 2>/dev/null)"
        win=$(xdotool search --onlyvisible --pid "$pid" --name 'Quorvel Editor' 2>/dev/null | head -n 1)
        [ -n "$win" ] && return 0
        sleep 0.2
    done
    fail "no window of qve appeared"
}
# Waits for a window of qve besides the editor's whose name matches $1.
other_window() {
    local w=""
    for _ in $(seq 1 100); do
        w=$(xdotool search --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | grep -v "^$win\$" | head -n 1)
        [ -n "$w" ] && return 0
        sleep 0.1
    done
    return 1
}

cp "$data/example.qve" "$work/car.qve"
before=$(stat -c %i "$work/car.qve")
(cd "$work" && exec "$qve" car.qve 2>"$work/qve.err") &
pid=$!
main_window
menu=$(($(xwininfo -id "$win" | awk '/^ *Height:/ {print $2}') - 612))
sleep 0.5
xdotool mousemove --window "$win" 12 $((menu / 2)) click 1 # the File menu
sleep 0.5
xdotool key Down Down Down Return # "保存", under "新規" and "開く"
other_window '.' || fail "no Save dialog"
sleep 0.5
xdotool key Return
for _ in $(seq 1 50); do
    [ "$(stat -c %i "$work/car.qve")" != "$before" ] && break
    sleep 0.1
done
[ "$(stat -c %i "$work/car.qve")" != "$before" ] || fail "the Save dialog did not propose car.qve"
cmp "$work/car.qve" "$data/example.qve" || fail "the model saved is not the one opened"
kill "$pid"
wait "$pid" 2>/dev/null

{ printf ' .16 \r\n'; tail -n +2 "$data/example.qve"; } >"$work/old.qve"
"$qve" "$work/old.qve" 2>"$work/qve.err" &
pid=$!
main_window
other_window '^qve$' || fail "no message box for a file of another version"
echo "qve FILE opens the file and proposes it to File > 保存; a refused file brings its message"
