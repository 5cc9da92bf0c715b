#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the figure programs of a benchmark build in turns and prints the table
# that scripts/bench shows: for each figure the median of the pairs' ratios,
# their interquartile range and extremes, against the figure's target.
#
# usage: bench_table.py BUILD_BENCH_FOLDER PAIRS
# With QVE_BENCH_DISPLAY naming a running X display (with a window manager),
# figure 7 is measured there too and figure 13 is measured; without it they
# are left out and the table says so.
import datetime, json, os, platform, statistics, subprocess, sys, time

bench, pairs = sys.argv[1], int(sys.argv[2])
env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
display = os.environ.get("QVE_BENCH_DISPLAY")
x11_env = dict(os.environ, QT_QPA_PLATFORM="xcb", DISPLAY=display or "")

# Figures whose two sides are whole processes of bench_window, started in turns:
# (number, title, target, measured window, baseline window, what the window
# reports, unit, platform). On "x11" the windows are real windows of the
# display, placed and framed by its window manager, as on a user's desktop.
PROCESS_FIGURES = [
    (6, "peak RSS: the editor with the full map / a window with one caption in its font", 1.3,
     "editor-full", "caption", "peak_kib", "KiB", "offscreen"),
    (7, "start-up to the first complete paint: the editor / the window with one caption (offscreen)",
     1.2, "editor", "caption", "paint_us", "us", "offscreen"),
    (7, "start-up to the first complete paint: the editor / the window with one caption (X11)",
     1.2, "editor", "caption", "paint_us", "us", "x11"),
]

# Figure 13: each action of the window on the full map on a real display, from
# its input event to the end of its last repaint, against a one-cell repaint of
# the same window; held to one frame at 60 Hz at the 95th percentile.
FRAME_US = 1e6 / 60
ACTION_SAMPLES = max(4 * pairs, 20)


def run(cmd, environment=env):
    # A window that never paints would otherwise hold the run for ever.
    done = subprocess.run(cmd, env=environment, capture_output=True, text=True, timeout=600)
    if done.returncode != 0:
        sys.exit(f"{' '.join(cmd)} failed ({done.returncode}):\n{done.stderr}")
    return done.stdout


def window(mode, field, platform_name):
    environment = x11_env if platform_name == "x11" else env
    launched = time.monotonic_ns()
    out = run([f"{bench}/bench_window", mode, "--launched", str(launched)], environment)
    return json.loads(out)[field]


def percentile(values, p):
    ordered = sorted(values)
    at = (len(ordered) - 1) * p
    low = int(at)
    high = min(low + 1, len(ordered) - 1)
    return ordered[low] + (ordered[high] - ordered[low]) * (at - low)


figures = []
for program in open(f"{bench}/figure_programs.txt").read().split():
    print(f"running {program} ...", file=sys.stderr)
    for line in run([f"{bench}/{program}", f"--pairs={pairs}"]).splitlines():
        f = json.loads(line)
        figures.append((f["figure"], f["title"], f["target"], f["measured"], f["baseline"], "us"))
left_out = []
if os.path.exists(f"{bench}/bench_window"):
    for number, title, target, a, b, field, unit, platform_name in PROCESS_FIGURES:
        if platform_name == "x11" and not display:
            left_out.append(title)
            continue
        print(f"running bench_window for figure {number} ({platform_name}) ...", file=sys.stderr)
        measured, baseline = [], []
        for _ in range(pairs):
            measured.append(window(a, field, platform_name))
            baseline.append(window(b, field, platform_name))
        figures.append((number, title, target, measured, baseline, unit))
actions = []
if os.path.exists(f"{bench}/bench_actions"):
    if display:
        print("running bench_actions for figure 13 ...", file=sys.stderr)
        for line in run([f"{bench}/bench_actions", f"--samples={ACTION_SAMPLES}"],
                        x11_env).splitlines():
            actions.append(json.loads(line))
    else:
        left_out.append("13 each action on the full map in the real window (X11)")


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
# Figure 13's rows: the action's median time over the one-cell repaint's, the
# ratios of its samples, and its target, a frame at the 95th percentile.
for action in actions:
    measured, baseline = action["measured"], action["baseline"]
    ratios = [m / b for m, b in zip(measured, baseline)]
    q1, med, q3 = statistics.quantiles(ratios, n=4, method="inclusive")
    p95 = percentile(measured, 0.95)
    missed += p95 > FRAME_US
    rows.append((f"13 {action['action']} (X11, {len(measured)} samples)",
                 amount(statistics.median(measured), "us"),
                 amount(statistics.median(baseline), "us"), f"{med:.2f}", f"{q1:.2f}-{q3:.2f}",
                 f"{min(ratios):.2f}-{max(ratios):.2f}",
                 f"p95 {amount(p95, 'us')} <= {amount(FRAME_US, 'us')}",
                 "yes" if p95 <= FRAME_US else "NO"))
head = ("figure", "measured", "baseline", "ratio", "IQR", "min-max", "target", "ok")
widths = [max(len(r[i]) for r in rows + [head]) for i in range(len(head))]
for r in [head] + rows:
    print(" ".join([r[0].ljust(widths[0])] + [c.rjust(w) for c, w in zip(r[1:], widths[1:])]))
print(f"{len(rows) - missed} of {len(rows)} figures met")
for title in left_out:
    print(f"left out, no X display (QVE_BENCH_DISPLAY): {title}")
