#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the real qve through the desktop's accessibility bus, as a screen
# reader does: a private X server, a D-Bus session with the AT-SPI bus, and
# accessibility_read.py, which checks the controls' names, moves the keyboard
# cell with keys and reads back the cells' names and the events that carry
# them. Every step waits for what it needs with a deadline.
set -uo pipefail
qve=$1
bus_launcher=${2:-/usr/libexec/at-spi-bus-launcher}
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/smoke_setup.sh"

launcher=""
end_accessibility() {
    [ -n "$launcher" ] && kill "$launcher" 2>/dev/null && wait "$launcher" 2>/dev/null
    [ -n "${DBUS_SESSION_BUS_PID:-}" ] && kill "$DBUS_SESSION_BUS_PID" 2>/dev/null
    end_smoke
}
trap end_accessibility EXIT

eval "$(dbus-launch --sh-syntax)" || fail "no D-Bus session bus"
"$bus_launcher" --launch-immediately 2>>"$work/bus.err" &
launcher=$!
# The toolkit's bridge speaks on the bus whether or not the desktop asks for it.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1

(cd "$work" && exec "$qve" 2>>"$work/qve.err") &
pid=$!
win=""
editor_shown() {
    kill -0 "$pid" 2>/dev/null || fail "qve ended early: $(cat "$work/qve.err")"
    win=$(editor_windows | head -n 1)
    [ -n "$win" ]
}
wait_for editor_shown
[ -n "$win" ] || fail "no window of qve appeared: $(cat "$work/qve.err")"

/usr/bin/python3 "$here/accessibility_read.py" "$pid" "$win" ||
    fail "the window does not read as it should (bus: $(cat "$work/bus.err"); qve: $(cat "$work/qve.err"))"
echo "the window reads through the accessibility bus, and the keys move the keyboard cell"
