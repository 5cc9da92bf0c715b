#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds a branch of two Frames in the real qve and saves it, deletes the
# branch, undoes and undoes again out of habit (the branch is gone once more),
# then brings the state before the delete back from Edit > "履歴". Saved
# again, the file is the one saved before the delete, byte for byte.
set -uo pipefail
qve=$1
source "$(dirname "${BASH_SOURCE[0]}")/smoke_setup.sh"

save_as() {
    xdotool key ctrl+shift+s
    save_dialog || fail "Save brought no Save dialog"
    xdotool key ctrl+a
    xdotool type --delay 10 -- "$1"
    xdotool key Return
    wait_file "$1" || fail "nothing was saved to $1"
}

qve_start
qve_click 500 28 # the Frame tool
qve_cell 49      # the marker north of the core (map cell 449)
qve_cell 38      # north of it (418)
save_as "$work/before.qve"

qve_click 636 28 # the Delete tool
qve_cell 49      # the first Frame, with the second on it
xdotool key ctrl+z ctrl+z

# Edit > "履歴", the last item of the menu beside File.
qve_menu
xdotool key Right Up Return
wait_window '履歴' || fail "Edit > 履歴 opened no history window"
history=$dialog
# Newest first: the two undos, the delete, then the second Frame added.
xdotool key Down Down Down Tab space
xdotool key Escape
wait_gone "$history" || fail "the history window did not close"
# No window manager hands the keyboard back to the editor: give it.
xdotool windowfocus "$win"
wait_window "$(xdotool getwindowname "$win")" || fail "the editor did not get the keyboard back"

save_as "$work/after.qve"
cmp "$work/before.qve" "$work/after.qve" ||
    fail "the state brought back from the history is not the one saved before the delete"
echo "the history brought back the state before the delete, as it was saved"
