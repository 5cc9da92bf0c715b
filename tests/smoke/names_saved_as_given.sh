#!/usr/bin/env bash
# File names through the real Save dialog: a project opened under a name whose
# bytes are no UTF-8 text is saved back to that very file, never to a new file
# named after what the dialog shows; the proposed name ".qve" confirmed as it
# stands is written, not taken for a cancel; and a model text opened from the
# command line is saved as a project beside it, never over it.
set -uo pipefail
qve=$1
data=$2
work=$(mktemp -d)
export XDG_STATE_HOME=$work/state

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/private_display.sh"
trap 'end_private_display; rm -rf "$work"' EXIT

start() {
    (cd "$work" && exec "$qve" "$@" 2>>"$work/qve.err") &
    pid=$!
    win=""
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || fail "qve ended early: $(cat "$work/qve.err")"
        win=$(xdotool search --onlyvisible --pid "$pid" --name 'Quorvel Editor' 2>/dev/null | head -n 1)
        [ -n "$win" ] && break
        sleep 0.2
    done
    [ -n "$win" ] || fail "no window of qve appeared"
    menu=$(($(xwininfo -id "$win" | awk '/^ *Height:/ {print $2}') - 612))
    sleep 0.5
}
save_proposed() {
    xdotool mousemove --window "$win" 12 $((menu / 2)) click 1 # the File menu
    sleep 0.5
    xdotool key Down Down Down Return # "保存", under "新規" and "開く"
    for _ in $(seq 1 100); do
        xdotool search --onlyvisible --pid "$pid" --name 'Save As|名前を付けて保存' 2>/dev/null |
            grep -qv "^$win\$" && break
        sleep 0.1
    done
    sleep 0.5
    xdotool key Return
}
stop() {
    kill "$pid"
    wait "$pid" 2>/dev/null
    pid=""
}

bad=$work/$'bad\xff.qve'
cp "$data/example.qve" "$bad"
before=$(stat -c %i "$bad")
start "$bad"
save_proposed
for _ in $(seq 1 50); do
    [ "$(stat -c %i "$bad")" != "$before" ] && break
    sleep 0.1
done
[ "$(stat -c %i "$bad")" != "$before" ] || fail "the file opened was not saved again"
cmp "$bad" "$data/example.qve" || fail "the saved model differs"
[ "$(ls -A "$work" | grep -av '^state$' | grep -av '^qve.err$' | wc -l)" = 1 ] ||
    fail "another file was written: $(ls -A "$work" | od -c | head)"
stop

start
save_proposed
for _ in $(seq 1 50); do
    [ -s "$work/.qve" ] && break
    sleep 0.1
done
[ -s "$work/.qve" ] || fail "the confirmed name .qve was not written"
stop
# A model text named on the command line opens; "保存" accepted as proposed
# writes the project beside it and leaves the text as it was.
cp "$data/example.txt" "$work/model.txt"
start "$work/model.txt"
save_proposed
for _ in $(seq 1 50); do
    [ -s "$work/model.qve" ] && break
    sleep 0.1
done
[ -s "$work/model.qve" ] || fail "qve model.txt: Save did not propose model.qve"
cmp "$work/model.txt" "$data/example.txt" || fail "the model text was changed"
cmp "$work/model.qve" "$data/example.qve" || fail "the project saved is not the model text's"
stop
echo "a name that is no UTF-8 is saved to itself; a confirmed .qve is written; a model text opens"
