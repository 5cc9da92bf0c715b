#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The export replaces only a text it wrote for the model now open: model A
# saved as a.qve and exported with Ctrl+E and Enter to a.txt; then "新規",
# model B built and saved as b.qve, and Ctrl+E with Enter writes b.txt, the
# name of B's document, while a.txt keeps A's bytes.
set -uo pipefail
qve=$1
source "$(dirname "${BASH_SOURCE[0]}")/smoke_setup.sh"

# Types the full name $1 into the Save As dialog that holds the keyboard.
save_as() {
    save_dialog || fail "no Save dialog for $1"
    xdotool key ctrl+a
    xdotool type --delay 10 -- "$1"
    xdotool key Return
    wait_file "$1" || fail "$1 was not saved"
}
# Gives the editor's window the keyboard, as a click on it does, and presses
# the keys $@ there (no window manager hands the focus back after a dialog).
qve_keys() {
    qve_click 400 100 # an empty spot beside the palette
    xdotool key "$@"
}
# Ctrl+E, and Enter on the name the export proposes.
export_proposed() {
    qve_keys ctrl+e
    wait_window "Quorvel形式で保存" || fail "Ctrl+E brought no export dialog"
    xdotool key Return
    wait_gone "$dialog" || fail "the export dialog stayed"
}

qve_start
qve_click 460 28  # the Chip tool
qve_click 217 185 # the marker east of the core
wait_caption "無題* - やっつけQuorvel Editor 0.17" || fail "the chip was not added"
qve_keys ctrl+s # no file yet: the name is asked for
save_as "$work/a.qve"
wait_caption "a.qve - やっつけQuorvel Editor 0.17" || fail "A was not saved"
export_proposed
wait_file "$work/a.txt" || fail "Enter did not export a.txt"
cp "$work/a.txt" "$work/a.before"

qve_keys ctrl+n # nothing unsaved: no question
wait_caption "やっつけQuorvel Editor 0.17" || fail "新規 did not start a new model"
qve_click 540 68 # the Jet tool
qve_cell 49      # the marker north of the core
wait_caption "無題* - やっつけQuorvel Editor 0.17" || fail "the jet was not added"
qve_keys ctrl+s
save_as "$work/b.qve"
wait_caption "b.qve - やっつけQuorvel Editor 0.17" || fail "B was not saved"
export_proposed
wait_file "$work/b.txt" || fail "the export of B did not propose b.txt"
cmp "$work/a.txt" "$work/a.before" || fail "A's model text was replaced by B's"
cmp -s "$work/a.txt" "$work/b.txt" && fail "B's model text is A's"
qve_stop
echo "a new document's export proposes its own name and leaves another model's text alone"
