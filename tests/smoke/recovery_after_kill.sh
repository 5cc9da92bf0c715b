#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Kills (SIGKILL) a real qve holding unsaved changes and starts it again: the
# next start offers the changes back, and "保存" then writes byte for byte what
# it would have written before the kill. A second editor started while the
# first still runs is never offered the first one's copy.
set -uo pipefail
qve=$1
source "$(dirname "${BASH_SOURCE[0]}")/smoke_setup.sh"
copies=$XDG_STATE_HOME/qve/recovery
trap '[ -n "${first:-}" ] && { kill -9 "$first"; wait "$first"; } 2>/dev/null; end_smoke' EXIT

# Without a window manager every window stands at the screen's corner, the
# newest on top.
change() {
    qve_click 460 28  # the Chip tool
    qve_click 217 185 # the marker east of the core
    qve_click 540 68  # the Jet tool
    qve_click 217 153 # the marker north of the new Chip
}
save_as() {
    qve_click 12 -12 # the File menu
    sleep 0.5
    xdotool key Down Down Down Return # "保存", under "新規" and "開く"
    save_dialog || fail "no Save dialog"
    sleep 0.5
    xdotool key ctrl+a
    xdotool type --delay 10 -- "$1"
    xdotool key Return
    for _ in $(seq 1 100); do
        [ -s "$1" ] && return 0
        sleep 0.1
    done
    fail "nothing was saved to $1"
}

qve_start
first=$pid
change
for _ in $(seq 1 300); do
    ls "$copies"/*.qve >/dev/null 2>&1 && break
    sleep 0.1
done
ls "$copies"/*.qve >/dev/null 2>&1 || fail "no recovery copy was written"

qve_start # beside the first, which still runs
other_window qve 20 && fail "a second editor was offered a living editor's copy"
qve_stop

kill -9 "$first"
wait "$first" 2>/dev/null
first=""

qve_start
other_window qve || fail "the next start offered nothing"
sleep 0.3
xdotool key Return # Yes, the default
sleep 0.5
[ "$(xdotool getwindowname "$win")" = "無題* - やっつけQuorvel Editor 0.17" ] ||
    fail "the restored model does not show as unsaved: $(xdotool getwindowname "$win")"
save_as "$work/restored.qve"
qve_stop KILL

qve_start # the same clicks, saved without a kill
change
save_as "$work/expected.qve"
cmp "$work/restored.qve" "$work/expected.qve" || fail "the restored model differs"
echo "a killed editor's unsaved changes come back byte for byte, offered to no living editor"
