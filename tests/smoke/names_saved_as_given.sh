#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# File names through the real Save dialog: a project opened under a name whose
# bytes are no UTF-8 text is saved back to that very file, never to a new file
# named after what the dialog shows; the proposed name "無題.qve" confirmed as
# it stands is written, not taken for a cancel; and a model text opened from the
# command line is saved as a project beside it, never over it.
set -uo pipefail
qve=$1
data=$2
source "$(dirname "${BASH_SOURCE[0]}")/smoke_setup.sh"

save_proposed() {
    qve_menu
    xdotool key Down Down Down Down Return # "保存", under "新規", "開く" and "上書き保存"
    save_dialog || fail "no Save dialog"
    xdotool key Return
}

bad=$work/$'bad\xff.qve'
cp "$data/example.qve" "$bad"
before=$(stat -c %i "$bad")
qve_start "$bad"
save_proposed
wait_replaced "$bad" "$before" || fail "the file opened was not saved again"
cmp "$bad" "$data/example.qve" || fail "the saved model differs"
[ "$(ls -A "$work" | grep -av '^state$' | grep -av '^qve.err$' | wc -l)" = 1 ] ||
    fail "another file was written: $(ls -A "$work" | od -c | head)"
qve_stop

qve_start
save_proposed
wait_file "$work/無題.qve" || fail "the confirmed name 無題.qve was not written"
[ ! -e "$work/.qve" ] || fail "a hidden .qve was written"
qve_stop
# A model text named on the command line opens; "保存" accepted as proposed
# writes the project beside it and leaves the text as it was.
cp "$data/example.txt" "$work/model.txt"
qve_start "$work/model.txt"
save_proposed
wait_file "$work/model.qve" || fail "qve model.txt: Save did not propose model.qve"
cmp "$work/model.txt" "$data/example.txt" || fail "the model text was changed"
cmp "$work/model.qve" "$data/example.qve" || fail "the project saved is not the model text's"
qve_stop
echo "a name that is no UTF-8 is saved to itself; a confirmed 無題.qve is written; a model text opens"
