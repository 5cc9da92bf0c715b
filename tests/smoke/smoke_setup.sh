# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced first by every X test that drives qve. It gives the script:
# - $work, a scratch folder (also qve's working folder), removed at the end;
# - a state folder of its own inside it, so that no recovery copy of another
#   run is offered and none is left behind;
# - fail, which names what went wrong and ends the script;
# - a private X server (private_display.sh) and the window driver
#   (qve_window.sh: qve_start, qve_click, qve_type, ...).
# end_smoke ends qve and the server and removes $work; it runs on exit, and a
# script that starts more programs calls it from its own EXIT trap.
work=$(mktemp -d)
# qve runs in $work, so a program named by a relative path is found from here.
[ -n "${qve:-}" ] && qve=$(realpath "$qve")
export XDG_STATE_HOME=$work/state

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/private_display.sh"
source "$(dirname "${BASH_SOURCE[0]}")/qve_window.sh"

end_smoke() {
    end_private_display
    rm -rf "$work"
}
trap end_smoke EXIT
