#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Edit > "全体図" in the real qve on a private Xvfb display: the overview opens
# beside the window (F8), follows the worked example as it is built by clicks
# in the main window, and saves its picture through its Save As dialog. The
# main window stays as the worked example's screenshot shows it, pixel for
# pixel, with the overview open beside it.
set -uo pipefail
qve=$1
screenshot=$2
source "$(dirname "${BASH_SOURCE[0]}")/smoke_setup.sh"
source "$(dirname "${BASH_SOURCE[0]}")/example_clicks.sh"
overview_name='全体図 - やっつけQuorvel Editor 0.17'
picture=$work/model.png

qve_start
qve_click 540 300 # the window holds the keyboard, nothing under the pointer
xdotool key F8
other_window "$overview_name" || fail "F8 opened no overview; shown: $(shown_windows)"
overview=$(named_windows "$overview_name" | head -n 1)

# Nowhere over the main window.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print x, y, w, h}'
}
read -r mx my mw mh < <(geometry "$win")
read -r ox oy ow oh < <(geometry "$overview")
if [ $((ox + ow)) -gt "$mx" ] && [ "$ox" -lt $((mx + mw)) ] &&
    [ $((oy + oh)) -gt "$my" ] && [ "$oy" -lt $((my + mh)) ]; then
    fail "the overview ($ox,$oy ${ow}x$oh) covers the main window ($mx,$my ${mw}x$mh)"
fi

build_example_model

# The main window is the worked example's screenshot, the overview open.
same_twice() {
    import -window "$win" "$work/main.png" || return 1
    local now
    now=$(md5sum <"$work/main.png")
    [ "$now" = "${last:-}" ] && return 0
    last=$now
    return 1
}
wait_for same_twice || fail "the main window kept changing"
differ=$(compare -metric AE "$work/main.png" "$screenshot" null: 2>&1)
[ "$differ" = "0" ] || fail "the main window differs from the screenshot in $differ pixels"

# The overview shows the Jet north of the core: its cell is no longer white.
# Its map is square and centred in its part of the window: the cells are
# found from the saved picture instead, which has cells of 32 pixels from 16.
xdotool mousemove --window "$overview" $((ow - 40)) $((oh - 15)) click 1 # "画像として保存..."
save_dialog || fail "no Save As dialog for the picture; shown: $(shown_windows)"
xdotool key ctrl+a
xdotool type --delay 10 -- "$picture"
xdotool key Return
wait_file "$picture" || fail "no picture was written"
[ "$(identify -format '%m %w %h' "$picture")" = "PNG 1024 1024" ] ||
    fail "the picture is no 1024 x 1024 PNG: $(identify "$picture" 2>&1)"
# The middle of a cell: column c, row r at 16 + 32c + 16.
pixel() {
    convert "$picture" -format "%[pixel:p{$((32 + 32 * $1)),$((32 + 32 * $2))}]" info:
}
[ "$(pixel 14 14)" = "srgb(255,255,255)" ] || fail "cell 448 is not empty in the picture: $(pixel 14 14)"
[ "$(pixel 15 14)" != "srgb(255,255,255)" ] || fail "the Jet in cell 449 is missing from the picture"
[ "$(pixel 16 15)" != "srgb(255,255,255)" ] || fail "the Chip in cell 481 is missing from the picture"
echo "the overview follows the worked example and saves its picture"
