#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds a small car in the real qve with mouse clicks, copies its Rudder with
# the Wheel on it and pastes the copy beside the first Frame, then stores a
# value with Enter and exports with Ctrl+E while the box still has the focus.
# The model text must hold every chip the view shows: the copied Rudder and
# Wheel where they were, and the pasted ones under the first Frame.
set -uo pipefail
qve=$1
source "$(dirname "${BASH_SOURCE[0]}")/smoke_setup.sh"
out=$work/car.txt

# Palette buttons, by the centre of each.
tool() {
    case $1 in
    chip) qve_click 460 28 ;;
    rudder) qve_click 460 108 ;;
    frame) qve_click 500 28 ;;
    wheel) qve_click 540 28 ;;
    copy) qve_click 596 28 ;;
    paste) qve_click 596 108 ;;
    esac
}

qve_start
tool frame
qve_cell 49 # the marker north of the core: the first Frame (map cell 449)
qve_cell 38 # north of it: the second Frame (418)
tool rudder
qve_cell 39 # east of the second Frame (419)
tool wheel
qve_cell 40 # east of the Rudder (420)
tool copy
qve_cell 39 # the Rudder and its Wheel
tool chip
qve_cell 49 # the first Frame becomes current
tool paste
qve_cell 50 # its east marker
[ -z "$(named_windows qve)" ] || fail "the paste was refused"

# The angle of the pasted Rudder, stored with Enter; the focus stays in the box.
qve_type 488 184 15
xdotool key Return
xdotool key ctrl+e
wait_window 'Quorvel形式で保存' || fail "Ctrl+E in a stored box did not export"
xdotool key ctrl+a
xdotool type --delay 10 -- "$out"
xdotool key Return
wait_for grep -q '^Script {' "$out" 2>/dev/null || fail "no model text was written"

body=$(tr -d '\r' <"$out" | sed -n '/^Body {$/,/^Script {$/p')
expected=$(printf '%s\n' 'Body {' \
    $'\tCore(){' \
    $'\t\tN:Frame(){' \
    $'\t\t\tN:Frame(){' \
    $'\t\t\t\tE:Rudder(){' \
    $'\t\t\t\t\tE:Wheel(){' \
    $'\t\t\t\t\t}' \
    $'\t\t\t\t}' \
    $'\t\t\t}' \
    $'\t\t\tE:Rudder(angle=15){' \
    $'\t\t\t\tE:Wheel(){' \
    $'\t\t\t\t}' \
    $'\t\t\t}' \
    $'\t\t}' \
    $'\t}' \
    '}' \
    'Script {')
[ "$body" = "$expected" ] || {
    diff <(echo "$expected") <(echo "$body") >&2
    fail "the model text does not hold the chips the view shows"
}
echo "the car's copied and pasted Rudders and Wheels are all in the model text"
