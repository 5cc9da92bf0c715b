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

wait_window() {
    local w=""
    for _ in $(seq 1 100); do
        w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -v "^$win\$" | head -n 1)
        [ -n "$w" ] && { echo "$w"; return 0; }
        sleep 0.1
    done
    return 1
}

build_example_model
qve_click 428 357 # "色設定"
wait_window 'Colo' >/dev/null || fail "no colour dialog"
sleep 0.5
xdotool key alt+h ctrl+a
xdotool type --delay 15 '#ff0000'
xdotool key Return
sleep 0.2

qve_click 20 -12 # the File menu
sleep 0.5
xdotool key Down Down Down Down Return # "Quorvel形式で保存"
wait_window 'Quorvel形式で保存' >/dev/null || fail "no Save As dialog"
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 10 -- "$out"
xdotool key Return
for _ in $(seq 1 50); do
    [ -s "$out" ] && break
    sleep 0.1
done
[ -s "$out" ] || fail "no model text was written"
sleep 0.5
cmp "$out" "$expected" || {
    diff <(tr -d '\r' <"$out") <(tr -d '\r' <"$expected") >&2
    fail "the exported model text differs"
}
echo "the example built by clicks and typing exports byte for byte"
