#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real qve on a private Xvfb display, finds its window,
# checks its caption and its fixed 681 x 612 client area under the menu bar, and
# ends it through File > 終了, which must end the program at once.
set -uo pipefail
qve=$1
caption='やっつけQuorvel Editor 0.17'

source "$(dirname "${BASH_SOURCE[0]}")/smoke_setup.sh"

qve_start
name=$(xdotool getwindowname "$win")
[ "$name" = "$caption" ] || fail "caption is '$name'"

info=$(xwininfo -id "$win")
width=$(awk '/^ *Width:/ {print $2}' <<<"$info")
height=$(awk '/^ *Height:/ {print $2}' <<<"$info")
menu=$((height - 612))
[ "$width" -eq 681 ] || fail "window width $width, expected 681"
# The client area is 612 pixels high under a menu bar of one text line.
{ [ "$menu" -ge 10 ] && [ "$menu" -le 60 ]; } || fail "window height $height leaves a menu bar of $menu pixels"

hints=$(xprop -id "$win" WM_NORMAL_HINTS)
grep -q "minimum size: 681 by $height" <<<"$hints" || fail "no fixed minimum size: $hints"
grep -q "maximum size: 681 by $height" <<<"$hints" || fail "no fixed maximum size: $hints"

# File > 終了: open the File menu, wrap to its last item and choose it.
qve_menu
xdotool key Up Return
qve_ended || fail "qve is still running after File > 終了"
[ "$ended_status" -eq 0 ] || fail "qve ended with status $ended_status"
echo "qve window: '$name', client 681 x 612 under a $menu-pixel menu bar; ended by 終了"
