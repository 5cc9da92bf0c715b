# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced first by every X test that drives qve. It gives the script:
# - $work, a scratch folder (also qve's working folder), removed at the end;
# - a state folder of its own inside it, so that no recovery copy of another
#   run is offered and none is left behind;
# - fail, which names what went wrong and ends the script;
# - the waits below;
# - a private X server (private_display.sh) and the window driver
#   (qve_window.sh: qve_start, qve_click, qve_type, wait_window, ...).
# end_smoke ends qve and the server and removes $work; it runs on exit, and a
# script that starts more programs calls it from its own EXIT trap.
#
# Waiting: a script never sleeps for a fixed time to let something happen,
# since a loaded machine (the sanitized build, both cores busy) is slower
# than any guess. It waits for the very thing it needs next: a window, a
# dialog holding the keyboard, a caption, a file, a process's end. Each wait
# polls its condition every tenth of a second up to smoke_deadline seconds
# (60 unless QVE_SMOKE_DEADLINE says otherwise) and returns non-zero when the
# deadline passes, so the script names what did not come:
#     wait_file "$out" || fail "no model text was written"
# Input needs no wait of its own: X hands clicks and keys to qve in order.
# Wait only where something must have happened first: a new window must be
# there (and hold the keyboard) before keys meant for it, and a dialog must
# be gone before what follows may count on its result.
work=$(mktemp -d)
# qve runs in $work, so a program named by a relative path is found from here.
[ -n "${qve:-}" ] && qve=$(realpath "$qve")
export XDG_STATE_HOME=$work/state
smoke_deadline=${QVE_SMOKE_DEADLINE:-60}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# wait_for COMMAND [ARG...]: runs the command until it succeeds; non-zero when
# the deadline passes first. The command may be a function of the script.
wait_for() {
    local end=$((SECONDS + smoke_deadline))
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.1
    done
}

# wait_file PATH: the file is there and not empty. A file qve writes appears
# whole (it is renamed into place), so it can be read at once.
wait_file() {
    wait_for test -s "$1"
}

# wait_replaced PATH INODE: PATH names another file than inode INODE, as
# after qve saved over it (it puts a new file in the old one's place).
wait_replaced() {
    wait_for _smoke_other_inode "$1" "$2"
}
_smoke_other_inode() {
    [ "$(stat -c %i "$1" 2>/dev/null)" != "$2" ]
}

# wait_ended PID: the process has ended; its exit status is then in
# ended_status. Only for a child of this shell.
wait_ended() {
    wait_for _smoke_not_running "$1" || return 1
    wait "$1" 2>/dev/null
    ended_status=$?
}
_smoke_not_running() {
    ! kill -0 "$1" 2>/dev/null
}

source "$(dirname "${BASH_SOURCE[0]}")/private_display.sh"
source "$(dirname "${BASH_SOURCE[0]}")/qve_window.sh"

end_smoke() {
    end_private_display
    rm -rf "$work"
}
trap end_smoke EXIT
