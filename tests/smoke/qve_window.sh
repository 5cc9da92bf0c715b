# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the X tests after private_display.sh (smoke_setup.sh sources
# both): starts the real qve, finds its window and drives it at the client
# area's positions. Needs qve, work (a scratch folder, also qve's working
# folder) and a fail function.

# The visible windows named exactly $1, one id a line.
named_windows() {
    local w
    for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ] && echo "$w"
    done
}

# The editor's windows of process $pid: by the process id the window carries,
# since xdotool's own search by process may give another process's windows
# while the new one is not yet mapped.
editor_windows() {
    local w
    for w in $(xdotool search --onlyvisible --name 'Quorvel Editor' 2>/dev/null); do
        [ "$(xprop -id "$w" _NET_WM_PID 2>/dev/null | awk '{print $3}')" = "$pid" ] && echo "$w"
    done
}

# Starts qve with the arguments given and sets pid, win and menu (the height
# of the menu bar above the client area).
qve_start() {
    (cd "$work" && exec "$qve" "$@" 2>>"$work/qve.err") &
    pid=$!
    win=""
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || fail "qve ended early: $(cat "$work/qve.err")"
        win=$(editor_windows | head -n 1)
        [ -n "$win" ] && break
        sleep 0.2
    done
    [ -n "$win" ] || fail "no window of qve appeared: $(cat "$work/qve.err")"
    menu=$(($(xwininfo -id "$win" | awk '/^ *Height:/ {print $2}') - 612))
    sleep 0.5
}

# A click at x, y of the client area (y < 0: in the menu bar). X delivers the
# clicks and keys in order, so the editor sees them in order; the pause only
# keeps a slow (sanitized) build from falling far behind.
qve_click() {
    xdotool mousemove --window "$win" "$1" $(($2 + menu)) click 1
    sleep 0.2
}

# A click on view cell $1 of the 11 x 11 view (32-pixel cells from 8, 8).
qve_cell() {
    qve_click $((8 + 32 * ($1 % 11) + 17)) $((8 + 32 * ($1 / 11) + 17))
}

# Types $3 over the whole text of the box at x, y.
qve_type() {
    qve_click "$1" "$2"
    xdotool key ctrl+a
    xdotool type --delay 15 -- "$3"
    sleep 0.2
}

# Waits for a visible window named exactly $1 (a message box is named "qve"),
# for $2 tenths of a second (default 10 s).
other_window() {
    for _ in $(seq 1 "${2:-100}"); do
        [ -n "$(named_windows "$1")" ] && return 0
        sleep 0.1
    done
    return 1
}

# Waits for the Save dialog of either language.
save_dialog() {
    for _ in $(seq 1 100); do
        [ -n "$(named_windows 'Save As')$(named_windows '名前を付けて保存')" ] && return 0
        sleep 0.1
    done
    return 1
}

# Waits for qve to end and forgets its process id.
qve_ended() {
    for _ in $(seq 1 100); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid" 2>/dev/null
            pid=""
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Ends qve (signal $1, default TERM) and forgets its process id.
qve_stop() {
    kill "-${1:-TERM}" "$pid"
    wait "$pid" 2>/dev/null
    pid=""
}
