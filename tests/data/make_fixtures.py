#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the project file and model text fixtures of this folder.

The fixtures are written from the file formats directly, not by qve, so that
the tests compare qve's output against an independent rendering. Run it from
anywhere; it rewrites the files next to it.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
CELLS = 961
CORE = 480


def num(v):
    """Project file form of a whole number or .15: blank or minus, digits, blank."""
    if isinstance(v, str):
        return v
    text = str(int(v)) if float(v).is_integer() else repr(v).lstrip("0")
    return text + " " if text.startswith("-") else " " + text + " "


def record(type_code=10, angle=0, power=0, max_angle=0, min_angle=0, max_power=0,
           min_power=0, step_angle=0, step_power=0, color=-1, mother=-1, slots=(),
           key_angles=None, key_powers=None):
    key_angles = key_angles or {}
    key_powers = key_powers or {}
    values = [type_code, angle, power, max_angle, min_angle, max_power, min_power,
              step_angle, step_power, color, mother, len(slots) - 1]
    for k in range(10):
        values += [key_angles.get(k, 0), key_powers.get(k, 0)]
    for n, v in slots:
        values += [n, v]
    return values


def project(records, version=" .15 "):
    lines = [version]
    for i in range(CELLS):
        lines += [num(v) for v in records.get(i, record())]
    return lines


def write(name, lines, eol="\r\n"):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write("".join(line + eol for line in lines).encode("ascii"))


def new_editor():
    return {CORE: record(9), 481: record(11), 479: record(12), 511: record(13), 449: record(14)}


def example():
    """The core with a Chip east (angle range, keys 0 and 1) and a Jet north
    (fixed angle 90, power range, red, key 0), saved with the core current."""
    return {
        CORE: record(9, slots=[(481, 0), (449, 3)]),
        481: record(0, max_angle=30, min_angle=-30, step_angle=2, mother=480,
                    key_angles={0: 5, 1: -5}),
        449: record(5, angle=90, power=100, max_power=1000, min_power=0, step_power=50,
                    color=255, mother=480, key_powers={0: 500}),
        479: record(12),
        511: record(13),
    }


def model(val_lines, key_entries, body):
    lines = ["Val{", "Dummy(default=0,min=0,max=0,step=0)"] + val_lines + ["}", "Key{"]
    lines += ["%d:Dummy(step=0)%s" % (k, key_entries.get(k, "")) for k in range(10)]
    return lines + ["}", "Body {"] + body + ["}", "Script {", "}"]


def main():
    write("new_editor.qve", project(new_editor()))
    write("new_editor.txt", model([], {}, ["\tCore(){", "\t}"]))

    ex = example()
    write("example.qve", project(ex))
    write("example.txt", model(
        ["p449(default=100,min=0,max=1000,step=50)", "a481(default=0,min=-30,max=30,step=2)"],
        {0: ",p449(step=500),a481(step=5)", 1: ",a481(step=-5)"},
        ["\tCore(){", "\t\tE:Chip(angle=a481){", "\t\t}",
         "\t\tN:Jet(angle=90,color=#FF0000,power=p449){", "\t\t}", "\t}"]))

    # What the reader accepts: LF alone, 0.150, fractions, lines without a
    # number, a link cycle, a chip listed twice, a slot naming an empty cell, a
    # chip no link reaches, a marker code above 14, lines after the last record.
    acc = new_editor()
    acc[CORE] = record(9, slots=[(481, 0), (449, 3), (481, 0), (500, 2)])
    acc[481] = record(" .4 ", angle="2.5", min_angle=-10, mother="480.4",
                      slots=[(480, 1), (481, 0)], key_angles={0: "2.5", 1: "-3.5"})
    acc[449] = record(5, power="", color=" 255 ", mother=480)
    acc[100] = record(3, max_power=10, key_powers={9: "7xyz"})
    acc[200] = record("14.6")
    write("accepted.qve", project(acc, version="0.150") + ["garbage", ""], eol="\n")
    write("accepted.txt", model(
        ["p100(default=0,min=0,max=10,step=0)", "a481(default=2.5,min=-10,max=0,step=0)"],
        {0: ",a481(step=2)", 1: ",a481(step=-4)", 9: ",p100(step=7)"},
        ["\tCore(){", "\t\tE:Chip(angle=a481){", "\t\t}", "\t\tN:Jet(color=#FF0000){",
         "\t\t}", "\t}"]))

    # 513 chip blocks: the core with 512 Frames hanging east of it, in the
    # cells 0..512 other than 480.
    many = {CORE: record(9, slots=[(i, 0) for i in range(513) if i != CORE])}
    for i in range(513):
        if i != CORE:
            many[i] = record(3, mother=CORE)
    write("many_chips.qve", project(many))
    write("many_chips.txt", model([], {}, ["\tCore(){"] + [
        line for i in range(513) if i != CORE for line in ("\t\tE:Frame(){", "\t\t}")] + ["\t}"]))


if __name__ == "__main__":
    main()
