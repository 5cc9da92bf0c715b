#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the two-chip example model in the real qve on a private Xvfb display as a
# person would, with mouse clicks at the window's positions and typed text only,
# exports it through File > "Quorvel形式で保存" and the Save As dialog, and
# compares the file with the expected model text byte for byte.
set -uo pipefail
qve=$1
expected=$2
source "$(dirname "${BASH_SOURCE[0]}")/smoke_setup.sh"
source "$(dirname "${BASH_SOURCE[0]}")/example_clicks.sh"
out=$work/model.txt

qve_start

build_example_model
qve_click 428 357 # "色設定"
wait_window 'Select Color' '色の選択' '色を選択' || fail "no colour dialog"
xdotool key alt+h ctrl+a
xdotool type --delay 15 '#ff0000'
xdotool key Return
# The colour is the Jet's once the dialog is gone; the export comes after.
wait_gone "$dialog" || fail "the colour dialog stayed open"

qve_menu
xdotool key Down Down Down Down Down Return # "Quorvel形式で保存"
wait_window 'Quorvel形式で保存' || fail "no Save As dialog"
xdotool key ctrl+a
xdotool type --delay 10 -- "$out"
xdotool key Return
wait_file "$out" || fail "no model text was written"
cmp "$out" "$expected" || {
    diff <(tr -d '\r' <"$out") <(tr -d '\r' <"$expected") >&2
    fail "the exported model text differs"
}
echo "the example built by clicks and typing exports byte for byte"
