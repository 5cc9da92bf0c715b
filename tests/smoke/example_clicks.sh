# SPDX-License-Identifier: GPL-3.0-or-later
# The README's worked example as a person builds it, shared by the smoke test
# that exports it (tests/smoke/build_example.sh) and by scripts/screenshot.
# Source this file with $win set to the editor's window; the positions are
# the window's client coordinates, under its menu bar.

# The client area starts under the menu bar.
menu=$(($(xwininfo -id "$win" | awk '/^ *Height:/ {print $2}') - 612))

# X delivers the clicks and keys in order, so the editor sees them in order;
# the pause only keeps a slow (sanitized) build from falling far behind.
settle() {
    sleep 0.2
}
click() {
    xdotool mousemove --window "$win" "$1" $(($2 + menu)) click 1
    settle
}
# The view cell N of the 11 x 11 view (32-pixel cells from 8, 8), near its centre.
cell() {
    click $((8 + 32 * ($1 % 11) + 17)) $((8 + 32 * ($1 / 11) + 17))
}
typebox() {
    click "$1" "$2"
    xdotool key ctrl+a
    xdotool type --delay 15 -- "$3"
    settle
}

# A Chip east of the core whose angle swings between -30 and 30 on keys ↑ and
# ↓, and a Jet north of it with a power range on key ↑, the Jet left current.
build_example_model() {
    click 460 28        # the Chip tool
    cell 61             # the attach marker east of the core
    typebox 488 232 30  # maximum angle
    typebox 488 280 -30 # minimum angle
    typebox 488 328 2   # step of the angle
    click 632 357       # "設定" of the chip info frame
    typebox 84 424 5    # key ↑, angle step
    typebox 84 464 -5   # key ↓, angle step
    click 624 588       # "設定" of the key table
    cell 60             # select the core
    click 540 68        # the Jet tool
    cell 49             # the attach marker north of the core
    typebox 488 184 90  # angle
    typebox 632 184 100 # power
    typebox 632 232 1000
    typebox 632 328 50
    click 632 357
    typebox 224 424 500 # key ↑, power step
    click 624 588
}
