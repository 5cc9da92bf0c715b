#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A restored recovery copy holds the changes it brought back and nothing else:
# restored and at once discarded (the window closed, Discard), or restored and
# at once saved (Ctrl+S), it is gone, and the next start offers nothing. An
# offer left with Escape or closed with the box's close button keeps the copy,
# byte for byte, for the next start. Runs the real qve under a window manager,
# as a desktop user meets it.
set -uo pipefail
qve=$1
source "$(dirname "${BASH_SOURCE[0]}")/smoke_setup.sh"
copies=$XDG_STATE_HOME/qve/recovery
trap '[ -n "${pid:-}" ] && { kill -9 "$pid"; wait "$pid"; } 2>/dev/null
      [ -n "${wm:-}" ] && { kill "$wm"; wait "$wm"; } 2>/dev/null; end_smoke' EXIT

openbox >/dev/null 2>&1 &
wm=$!
wm_running() {
    wmctrl -m >/dev/null 2>&1
}
wait_for wm_running || fail "openbox did not start"

_active_named() {
    local name
    name=$(xdotool getwindowname "$(xdotool getactivewindow 2>/dev/null)" 2>/dev/null)
    [ "$name" = "$1" ] || [ "$name" = "${2:-$1}" ]
}
# Waits until the active window is named exactly $1 (or $2).
active_is() {
    wait_for _active_named "$@"
}
# Waits for the caption $1.
caption_is() {
    wait_caption "$1" || fail "the caption is not \"$1\": $(xdotool getwindowname "$win")"
}
# The copies' files (the .qve and its side file) in the folder.
copy_files() {
    ls "$copies" 2>/dev/null | grep -E '\.(qve|info)$'
}
copy_written() {
    ls "$copies" 2>/dev/null | grep -q '\.qve$'
}
no_copy() {
    [ -z "$(copy_files)" ]
}
# Leaves a copy the way a crash does: a change, the copy written, a kill.
leave_copy() {
    qve_start
    active_is "やっつけQuorvel Editor 0.17" || fail "the window did not get the focus"
    qve_click 460 28  # the Chip tool
    qve_click 217 185 # the marker east of the core
    wait_for copy_written || fail "no recovery copy was written"
    qve_stop KILL
}
# Starts qve and answers Yes to the offer.
restore() {
    qve_start
    active_is qve || fail "the next start offered nothing"
    xdotool key Return # Yes, the default
    caption_is "無題* - やっつけQuorvel Editor 0.17"
}
# Waits until the copy is gone.
copy_gone() {
    wait_for no_copy || fail "$1 left the copy: $(ls "$copies")"
}

# The offer put aside, once with Escape and once with the box's close button:
# the editor starts new, and the copy waits as it was for the next start.
leave_copy
kept=$(cat "$copies"/*.qve | md5sum)
for put_aside in "xdotool key Escape" 'wmctrl -i -c "$dialog"'; do
    qve_start
    wait_window qve || fail "the start offered nothing"
    eval "$put_aside"
    caption_is "やっつけQuorvel Editor 0.17"
    wmctrl -i -c "$win" # nothing unsaved: it closes without a question
    qve_ended || fail "qve did not close"
    [ "$(copy_files | wc -l)" = 2 ] || fail "$put_aside on the offer removed the copy: $(ls "$copies")"
    [ "$(cat "$copies"/*.qve | md5sum)" = "$kept" ] || fail "$put_aside on the offer changed the copy"
done
restore
wmctrl -i -c "$win"
active_is qve || fail "closing asked nothing"
xdotool key Tab space # Discard, right of the default Save
qve_ended || fail "Discard did not end qve"
copy_gone "a discard right after the restore"

leave_copy
restore
xdotool key ctrl+s
active_is "Save As" "名前を付けて保存" || fail "Ctrl+S brought no Save dialog"
xdotool key ctrl+a
xdotool type --delay 10 -- "$work/saved.qve"
xdotool key Return
caption_is "saved.qve - やっつけQuorvel Editor 0.17"
copy_gone "a save right after the restore"
wmctrl -i -c "$win" # nothing unsaved: it closes without a question
qve_ended || fail "qve did not close"

qve_start
active_is "やっつけQuorvel Editor 0.17" || fail "the window did not get the focus"
[ -z "$(named_windows qve)" ] || fail "a start after the save offered a copy again"
[ -z "$(ls -A "$copies")" ] || fail "the recovery folder is not empty: $(ls -A "$copies")"
echo "a restored copy goes with its changes, discarded or saved at once; nothing is offered again"
