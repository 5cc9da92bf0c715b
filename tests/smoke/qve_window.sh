# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the X tests after private_display.sh (smoke_setup.sh sources
# both): starts the real qve, finds its window and drives it at the client
# area's positions, and waits for the windows it brings. Needs qve, work (a
# scratch folder, also qve's working folder), fail and wait_for
# (smoke_setup.sh).
#
#   qve_start [ARG...]     start qve; sets pid, win (its window) and menu
#   qve_click X Y          click at X, Y of the client area (Y < 0: menu bar)
#   qve_cell I             click view cell I
#   qve_type X Y TEXT      type TEXT over the box at X, Y
#   qve_menu               open the File menu; its items by keys next
#   wait_window NAME...    a window named so holds the keyboard: sets dialog
#   window_focused NAME... the same, asked once, for a wait_for of one's own
#   menu_open              a drop-down menu of the editor is open, asked once
#   wait_gone ID           the window is no longer shown
#   wait_caption TEXT      the editor's caption reads TEXT
#   save_dialog            the Save As dialog, of either language
#   other_window NAME      a window named so is shown (focus or not)
#   qve_ended              qve has ended (ended_status), pid forgotten
#   qve_stop [SIGNAL]      end qve now, pid forgotten
# Each wait returns non-zero at the deadline: follow it with || fail "...".

# The visible windows named exactly $1, one id a line.
named_windows() {
    local w
    for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ] && echo "$w"
    done
}

# Every visible window as id "name" [process], for a failure's message.
shown_windows() {
    local w
    for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        printf '%s "%s" [%s] ' "$w" "$(xdotool getwindowname "$w" 2>/dev/null)" \
            "$(xprop -id "$w" _NET_WM_PID 2>/dev/null | awk '{print $3}')"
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

_qve_window_found() {
    kill -0 "$pid" 2>/dev/null || fail "qve ended early: $(cat "$work/qve.err")"
    win=$(editor_windows | head -n 1)
    [ -n "$win" ]
}

# Starts qve with the arguments given and sets pid, win and menu (the height
# of the menu bar above the client area). Clicks may follow at once: they
# wait in order until qve reads them.
qve_start() {
    (cd "$work" && exec "$qve" "$@" 2>>"$work/qve.err") &
    pid=$!
    win=""
    wait_for _qve_window_found ||
        fail "no window of qve appeared; shown: $(shown_windows); qve said: $(cat "$work/qve.err")"
    menu=$(($(xwininfo -id "$win" | awk '/^ *Height:/ {print $2}') - 612))
}

# A click at x, y of the client area (y < 0: in the menu bar).
qve_click() {
    xdotool mousemove --window "$win" "$1" $(($2 + menu)) click 1
}

# A click on view cell $1 of the 11 x 11 view (32-pixel cells from 8, 8).
qve_cell() {
    qve_click $((8 + 32 * ($1 % 11) + 17)) $((8 + 32 * ($1 / 11) + 17))
}

# Types $3 over the whole text of the box at x, y: the keys follow the click
# in order, and go to the editor's window under the pointer.
qve_type() {
    qve_click "$1" "$2"
    xdotool key ctrl+a
    xdotool type --delay 15 -- "$3"
}

# True when a drop-down menu of the editor is open (a window of its own,
# named "qve" like a message box, but never holding the keyboard focus).
menu_open() {
    local w
    for w in $(xdotool search --onlyvisible --classname qve 2>/dev/null); do
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DROPDOWN_MENU &&
            return 0
    done
    return 1
}

# Opens the File menu and waits until it is open, so that the keys that
# choose an item reach it.
qve_menu() {
    qve_click 12 -12
    wait_for menu_open || fail "the File menu did not open"
}

# True when the window holding the keyboard focus is named one of $@; sets
# dialog to its id.
window_focused() {
    local focus name want
    focus=$(xdotool getwindowfocus 2>/dev/null) || return 1
    name=$(xdotool getwindowname "$focus" 2>/dev/null) || return 1
    for want in "$@"; do
        if [ "$name" = "$want" ]; then
            dialog=$focus
            return 0
        fi
    done
    return 1
}

# Waits for a window named exactly one of $@ (a message box is named "qve")
# to hold the keyboard focus, so that keys typed next reach it; sets dialog
# to its id.
wait_window() {
    dialog=""
    wait_for window_focused "$@"
}

_window_shown() {
    xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}
_window_not_shown() {
    ! _window_shown "$1"
}

# Waits until window $1 (a dialog answered) is no longer shown: qve has
# read the answer, and what it does next comes after the dialog.
wait_gone() {
    wait_for _window_not_shown "$1"
}

_caption_is() {
    [ "$(xdotool getwindowname "$win" 2>/dev/null)" = "$1" ]
}

# Waits until the editor's caption reads $1.
wait_caption() {
    wait_for _caption_is "$1"
}

_named_shown() {
    [ -n "$(named_windows "$1")" ]
}

# Waits for a visible window named exactly $1, whether it holds the keyboard
# or not (a menu is named "qve" too: before keys, wait_window). Kept for the
# scripts written before wait_window.
other_window() {
    wait_for _named_shown "$1"
}

# Waits for the Save dialog of either language to hold the keyboard.
save_dialog() {
    wait_window 'Save As' '名前を付けて保存'
}

# Waits for qve to end; its exit status is then in ended_status.
qve_ended() {
    wait_ended "$pid" || return 1
    pid=""
}

# Ends qve (signal $1, default TERM) and forgets its process id.
qve_stop() {
    kill "-${1:-TERM}" "$pid"
    wait "$pid" 2>/dev/null
    pid=""
}
