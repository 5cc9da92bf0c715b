#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the figure programs of a benchmark build in turns and prints the table
# that scripts/bench shows: for each figure the median of the pairs' ratios,
# their interquartile range and extremes, against the figure's target.
#
# usage: bench_table.py BUILD_BENCH_FOLDER PAIRS
import datetime, json, os, platform, statistics, subprocess, sys, time

bench, pairs = sys.argv[1], int(sys.argv[2])
env = dict(os.environ, QT_QPA_PLATFORM="offscreen")

# Figures whose two sides are whole processes of bench_window, started in turns:
# (number, title, target, measured window, baseline window, what the window
# reports, unit).
PROCESS_FIGURES = [
    (6, "peak RSS: the editor with the full map / a window with one caption in its font", 1.3,
     "editor-full", "caption", "peak_kib", "KiB"),
    (7, "start-up to the first complete paint: the editor / the window with one caption", 1.2,
     "editor", "caption", "paint_us", "us"),
]


def run(cmd):
    # A window that never paints would otherwise hold the run for ever.
    done = subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=600)
    if done.returncode != 0:
        sys.exit(f"{' '.join(cmd)} failed ({done.returncode}):\n{done.stderr}")
    return done.stdout


def window(mode, field):
    launched = time.monotonic_ns()
    return json.loads(run([f"{bench}/bench_window", mode, "--launched", str(launched)]))[field]


figures = []
for program in open(f"{bench}/figure_programs.txt").read().split():
    print(f"running {program} ...", file=sys.stderr)
    for line in run([f"{bench}/{program}", f"--pairs={pairs}"]).splitlines():
        f = json.loads(line)
        figures.append((f["figure"], f["title"], f["target"], f["measured"], f["baseline"], "us"))
if os.path.exists(f"{bench}/bench_window"):
    for number, title, target, a, b, field, unit in PROCESS_FIGURES:
        print(f"running bench_window for figure {number} ...", file=sys.stderr)
        measured, baseline = [], []
        for _ in range(pairs):
            measured.append(window(a, field))
            baseline.append(window(b, field))
        figures.append((number, title, target, measured, baseline, unit))


def amount(value, unit):
    if unit == "KiB":
        return f"{value / 1024:.1f} MiB"
    for scale, name in ((1e6, "s"), (1e3, "ms"), (1, "µs")):
        if value >= scale:
            return f"{value / scale:.3g} {name}"
    return f"{value * 1e3:.3g} ns"


print(f"qve benchmarks, {datetime.date.today()}, {platform.machine()}, {os.cpu_count()} cores, "
      f"load average {os.getloadavg()[0]:.1f}, {pairs} pairs a figure")
rows = []
missed = 0
for number, title, target, measured, baseline, unit in sorted(figures, key=lambda f: f[0]):
    ratios = [m / b for m, b in zip(measured, baseline)]
    q1, med, q3 = statistics.quantiles(ratios, n=4, method="inclusive")
    missed += med > target
    rows.append((f"{number} {title}", amount(statistics.median(measured), unit),
                 amount(statistics.median(baseline), unit), f"{med:.2f}", f"{q1:.2f}-{q3:.2f}",
                 f"{min(ratios):.2f}-{max(ratios):.2f}", f"{target:.2f}",
                 "yes" if med <= target else "NO"))
head = ("figure", "measured", "baseline", "ratio", "IQR", "min-max", "target", "ok")
widths = [max(len(r[i]) for r in rows + [head]) for i in range(len(head))]
for r in [head] + rows:
    print(" ".join([r[0].ljust(widths[0])] + [c.rjust(w) for c, w in zip(r[1:], widths[1:])]))
print(f"{len(figures) - missed} of {len(figures)} figures met")
