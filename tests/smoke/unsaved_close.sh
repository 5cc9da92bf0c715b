#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Closes the real qve as a user does, through the window manager's close
# button, while the model has unsaved changes, and answers the question with
# each of its three buttons in turn: Cancel keeps the window and the model,
# Discard ends the program without writing anything, Save writes the project
# file through the Save dialog and then ends it.
set -uo pipefail
qve=$1
source "$(dirname "${BASH_SOURCE[0]}")/smoke_setup.sh"
# The window manager is the server's client too: it ends first.
trap '[ -n "${wm:-}" ] && { kill "$wm"; wait "$wm"; } 2>/dev/null; end_smoke' EXIT

openbox >/dev/null 2>&1 &
wm=$!
wm_running() {
    wmctrl -m >/dev/null 2>&1
}
wait_for wm_running || fail "openbox did not start"

caption() {
    xdotool getwindowname "$win"
}
change() {
    qve_click 460 28  # the Chip tool
    qve_click 217 185 # the marker east of the core
    wait_caption "無題* - やっつけQuorvel Editor 0.17" ||
        fail "the caption does not show the unsaved change: $(caption)"
}
ask_to_close() {
    wmctrl -i -c "$win"
    wait_window qve || fail "closing asked nothing"
}

qve_start
change
ask_to_close
xdotool key Escape # Cancel
wait_gone "$dialog" || fail "Cancel left the question open"
kill -0 "$pid" 2>/dev/null || fail "Cancel ended qve"
[ "$(caption)" = "無題* - やっつけQuorvel Editor 0.17" ] || fail "Cancel lost the change"

ask_to_close
xdotool key Tab space # Discard, right of the default Save
qve_ended || fail "Discard did not end qve"
[ -z "$(ls "$XDG_STATE_HOME/qve/recovery" 2>/dev/null | grep '\.qve$')" ] ||
    fail "Discard left a recovery copy"

qve_start
change
ask_to_close
xdotool key Return # Save, the default
save_dialog || fail "Save brought no Save dialog"
xdotool key ctrl+a
xdotool type --delay 10 -- "$work/saved.qve"
xdotool key Return
qve_ended || fail "qve did not end after Save"
head -c 5 "$work/saved.qve" | grep -q '^ .15 ' || fail "Save wrote no project file"
echo "closing with unsaved changes asks; Cancel keeps, Discard ends, Save writes then ends"
