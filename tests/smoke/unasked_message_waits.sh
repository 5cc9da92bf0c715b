#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A message no action of the user asked for never opens into what the user is
# typing: the recovery copy fails to be written while the Save As dialog is
# open and a name is typed there; the file is saved under that name, and the
# box that says the copy failed comes after the dialog.
set -uo pipefail
qve=$1
source "$(dirname "${BASH_SOURCE[0]}")/smoke_setup.sh"
copies=$XDG_STATE_HOME/qve/recovery

qve_start
wait_for test -d "$copies" || fail "qve made no recovery folder"
# The folder goes while qve holds it open: the copy can no longer be written.
rm -rf "$XDG_STATE_HOME/qve"
qve_click 460 28   # the Chip tool
qve_click 217 185  # the marker east of the core: the copy is due soon after
xdotool key ctrl+shift+s
save_dialog || fail "no Save dialog"
dialog_id=$dialog
copy_failed() {
    grep -q "qve: 復元用のコピー" "$work/qve.err"
}
wait_for copy_failed || fail "the recovery copy did not fail: $(cat "$work/qve.err")"
window_focused 'Save As' '名前を付けて保存' ||
    fail "the Save dialog lost the keyboard: $(shown_windows)"
xdotool key ctrl+a
xdotool type --delay 10 -- "$work/named.qve"
xdotool key Return
wait_file "$work/named.qve" || fail "the name typed in the Save dialog was not saved: $(shown_windows)"
wait_gone "$dialog_id" || fail "the Save dialog stayed"
wait_caption "named.qve - やっつけQuorvel Editor 0.17" || fail "the caption does not name the file"
wait_window qve || fail "the failed copy was never said"
xdotool key Return
wait_gone "$dialog" || fail "the message stayed"
qve_stop
echo "the failed copy's message waited for the Save dialog; the name typed was saved"
