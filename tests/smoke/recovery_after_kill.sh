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
    qve_menu
    xdotool key Down Down Down Down Return # "保存", under "新規", "開く" and "上書き保存"
    save_dialog || fail "no Save dialog"
    xdotool key ctrl+a
    xdotool type --delay 10 -- "$1"
    xdotool key Return
    wait_file "$1" || fail "nothing was saved to $1"
}
copy_written() {
    ls "$copies"/*.qve >/dev/null 2>&1
}
no_copy() {
    ! copy_written
}

qve_start
first=$pid
change
wait_for copy_written || fail "no recovery copy was written"

# A second editor beside the first, which still runs. An offer would come at
# its start, modal, before the Save dialog could open: once that dialog is
# open, none was made.
offered() {
    window_focused qve
}
menu_or_offer() {
    menu_open || offered
}
qve_start
qve_click 12 -12 # the File menu
wait_for menu_or_offer || fail "the second editor's File menu did not open"
offered && fail "a second editor was offered a living editor's copy"
xdotool key Down Down Down Down Return # "保存"
wait_window 'Save As' '名前を付けて保存' qve || fail "the second editor brought no Save dialog"
offered && fail "a second editor was offered a living editor's copy"
qve_stop

kill -9 "$first"
wait "$first" 2>/dev/null
first=""

qve_start
wait_window qve || fail "the next start offered nothing"
xdotool key Return # Yes, the default
wait_caption "無題* - やっつけQuorvel Editor 0.17" ||
    fail "the restored model does not show as unsaved: $(xdotool getwindowname "$win")"
save_as "$work/restored.qve"
# Saved, the copy goes; killed only then, the editor leaves none to offer.
wait_for no_copy || fail "the saved editor kept its recovery copy"
qve_stop KILL

qve_start # the same clicks, saved without a kill
change
save_as "$work/expected.qve"
cmp "$work/restored.qve" "$work/expected.qve" || fail "the restored model differs"
echo "a killed editor's unsaved changes come back byte for byte, offered to no living editor"
