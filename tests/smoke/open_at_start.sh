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
source "$(dirname "${BASH_SOURCE[0]}")/smoke_setup.sh"

cp "$data/example.qve" "$work/car.qve"
before=$(stat -c %i "$work/car.qve")
qve_start car.qve
qve_menu
xdotool key Down Down Down Down Return # "保存", under "新規", "開く" and "上書き保存"
save_dialog || fail "no Save dialog"
xdotool key Return
wait_replaced "$work/car.qve" "$before" || fail "the Save dialog did not propose car.qve"
cmp "$work/car.qve" "$data/example.qve" || fail "the model saved is not the one opened"
qve_stop

{ printf ' .16 \r\n'; tail -n +2 "$data/example.qve"; } >"$work/old.qve"
qve_start old.qve
wait_window qve || fail "no message box for a file of another version"
echo "qve FILE opens the file and proposes it to File > 保存; a refused file brings its message"
