# SPDX-License-Identifier: GPL-3.0-or-later
# Reads qve (process argv[1], X window argv[2]) through AT-SPI: the names of
# its controls, the view as a table of 11 x 11 cells, and what a screen reader
# hears while the keys move the keyboard cell and click on it. Each step waits
# for its condition with a deadline; nothing waits a fixed time.
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

pid = int(sys.argv[1])
window = sys.argv[2]
DEADLINE = 60.0

heard = []  # (event type, name of the source) as the bus delivers them


def listen(event):
    try:
        heard.append((event.type, event.source.name))
    except Exception:  # an object gone in the meantime
        pass


def pump():
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait(what, condition):
    end = time.monotonic() + DEADLINE
    while time.monotonic() < end:
        pump()
        try:
            result = condition()
        except Exception:  # the tree is still being built
            result = None
        if result:
            return result
        time.sleep(0.05)
    sys.exit("FAIL: waited in vain for " + what)


def descendants(root, role, name=None):
    return [a for a in pyatspi.findAllDescendants(
        root, lambda a: a.getRole() == role and (name is None or a.name == name))]


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "50", *names], check=True)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.get_process_id() == pid:
            return app
    return None


# Read every name and state afresh: they change while the test runs.
pyatspi.setCacheLevel(pyatspi.cache.NONE)
pyatspi.Registry.registerEventListener(
    listen, "object:state-changed:focused", "object:property-change:accessible-name")

app = wait("qve on the accessibility bus", application)
frame = wait("the window", lambda: descendants(app, pyatspi.ROLE_FRAME)[0])

# Every control by what it is.
for role, name in [
        (pyatspi.ROLE_PUSH_BUTTON, "チップ"),
        (pyatspi.ROLE_PUSH_BUTTON, "ジェット"),
        (pyatspi.ROLE_PUSH_BUTTON, "コピー"),
        (pyatspi.ROLE_TEXT, "最大(max) 角度(angle)"),
        (pyatspi.ROLE_TEXT, "↑ パワー(power)"),
        (pyatspi.ROLE_SCROLL_BAR, "縦スクロールバー"),
        (pyatspi.ROLE_SCROLL_BAR, "横スクロールバー"),
        (pyatspi.ROLE_TABLE, "チップ配置")]:
    wait(f"{pyatspi.Role(role)} named {name}", lambda: descendants(frame, role, name))
nameless = [a for a in pyatspi.findAllDescendants(
    frame, lambda a: a.getRole() in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TEXT,
                                     pyatspi.ROLE_SCROLL_BAR, pyatspi.ROLE_TABLE_CELL,
                                     pyatspi.ROLE_FILLER)
    and a.getState().contains(pyatspi.STATE_SHOWING) and not a.name
    and a.parent != frame)]  # the client area holds the controls and is no control
if nameless:
    sys.exit(f"FAIL: {len(nameless)} controls without a name, the first a {nameless[0].getRoleName()}")

view = descendants(frame, pyatspi.ROLE_TABLE, "チップ配置")[0]
table = view.queryTable()
if (table.nRows, table.nColumns) != (11, 11):
    sys.exit(f"FAIL: the view is a table of {table.nRows} x {table.nColumns}")


def cell(row, column):
    return table.getAccessibleAt(row, column)


def focused_cell():
    for index in range(121):
        c = cell(index // 11, index % 11)
        if c.getState().contains(pyatspi.STATE_FOCUSED):
            return c
    return None


def expect_focus(name):
    """The keyboard cell is the focused cell, and a screen reader heard it."""
    wait(f"the focused cell {name}", lambda: focused_cell() is not None and
         focused_cell().name == name)
    wait(f"the focus event of {name}", lambda: any(
        t.startswith("object:state-changed:focused") and n == name for t, n in heard))


if cell(5, 5).name != "セル480 (行15 列15) コア、選択中":
    sys.exit(f"FAIL: the middle cell reads {cell(5, 5).name!r}")

# Into the view by the keyboard: from the Chip button, which has the focus
# when the window opens, Shift+Tab goes back to the view.
subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
wait("the focus on the Chip button", lambda: descendants(
    frame, pyatspi.ROLE_PUSH_BUTTON, "チップ")[0].getState().contains(pyatspi.STATE_FOCUSED))
keys("shift+Tab")
expect_focus("セル480 (行15 列15) コア、選択中")
keys("Right")
expect_focus("セル481 (行15 列16) 取り付け位置(右)")

# The Wheel tool (7) and a click with the keys: the cell's new name is told.
heard.clear()
keys("7", "space")
wait("the wheel's cell", lambda: cell(5, 6).name == "セル481 (行15 列16) ホイール、選択中")
wait("the name change of the wheel's cell", lambda: any(
    t.startswith("object:property-change:accessible-name") and n == "セル481 (行15 列16) ホイール、選択中"
    for t, n in heard))
if cell(5, 5).name != "セル480 (行15 列15) コア、親":
    sys.exit(f"FAIL: the core reads {cell(5, 5).name!r}")

# Four steps reach the view's edge; the fifth scrolls the view one column.
keys(*["Right"] * 4)
expect_focus("セル485 (行15 列20) 空き")
keys("Right")
expect_focus("セル486 (行15 列21) 空き")
# Home comes back to the current chip, now one column further left.
keys("Home")
expect_focus("セル481 (行15 列16) ホイール、選択中")
print("read through AT-SPI: named controls, an 11 x 11 table, the keyboard cell")
