#!/usr/bin/env python3
"""Runs travex_bench, peer_bench and floor_bench on the shared workloads and
prints the ratio table (travex / fastest peer and travex / floor, medians
of the repetitions); with --instructions also the instructions of one call
of each workload, travex's and each peer's, counted by callgrind.

  bench/compare.py [--build build/default] [--cpu 3] [--repetitions 21]
                   [--rounds 3] [--instructions | --no-time] [--sweep]
                   [--warm] [--json out.json]

The programs run pinned to one processor, workload by workload (travex,
the peers, the floor, back to back), in rounds that each take a share of
the repetitions; the medians are taken over all the repetitions. The floor
is the faster of its two kinds of store (floor.h). Instruction counts do
not move with the machine's load, so they are the figures to trust on a
busy machine. --warm adds travex and the floor timed with the frames left
in the caches (the same call over and over). --no-time prints the
instruction table alone. --sweep
prints instead the strong-reduction sweep (BGRA 1920x1080 to 1280 .. 80
wide, every filter). --json saves the tables for bench/chart.py.
"""
import argparse
import json
import os
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from count_instructions import callgrind  # noqa: E402

# id, what it does, peers counted as "fastest peer" (None: every peer),
# peers shown beside it in parentheses, target: a ratio to the fastest peer
# ("peer") or to the floor ("floor"; "warm" where it is meant with the
# frames in cache, which these cold runs do not show).
WORKLOADS = [
    ("W1", "BGRA 1920x1080 -> 1280x720 linear", None, [], "floor 1.15"),
    ("W2", "BGRA 1920x1080 -> 480x270 smooth", ["libyuv_box", "swscale_area", "opencv_area"],
     ["libyuv_bilinear"], "peer 0.6"),
    ("W3", "I420 1920x1080 -> 1280x720 linear", None, [], "floor 2.0 warm"),
    ("W4", "BGR3 720x576 -> YUYV 352x288 smooth", None, [], "peer 0.7"),
    ("W5", "YUYV -> BGRA 1920x1080", None, [], "floor 1.15"),
    ("W6", "BGRA -> YUYV 1920x1080", None, [], "floor 1.2"),
    ("W7", "GRAY 640x480 -> 1920x1440 linear", None, [], "floor 2.0 warm"),
    ("W8", "BGRA -> G565 1920x1080", None, [], "floor 1.15"),
    ("W9", "BGRA over BGRA 1920x1080", ["libyuv_premultiplied"], [], "floor 1.15"),
    ("W10", "BGRA 3840x2160 -> 1920x1080 linear", None, [], "floor 1.15"),
    ("T1", "BGRA 16x16 -> 8x8 linear, per call", None, [], "peer 1.0"),
]
# The strong-reduction sweep (workload_calls.h): BGRA 1920x1080 to each
# width, each filter.
SWEEP_WIDTHS = [1280, 960, 640, 480, 320, 240, 160, 80]
SWEEP_FILTERS = ["point", "linear", "smooth"]
SERIES = [("S360", 640, 360), ("S1080", 1920, 1080), ("S2160", 3840, 2160),
          ("S4320", 7680, 4320)]

UNIT_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def run(program, cpu, repetitions, min_time, pattern):
    """Times of each repetition, by benchmark name."""
    cmd = ["taskset", "-c", str(cpu), program, "--benchmark_format=json",
           "--benchmark_repetitions=%d" % repetitions,
           "--benchmark_min_time=%g" % min_time,
           "--benchmark_filter=" + pattern]
    out = subprocess.run(cmd, check=True, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL).stdout
    times = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") != "iteration" or b.get("error_occurred"):
            continue
        name = b["run_name"]
        times.setdefault(name, []).append(b["real_time"] * UNIT_NS[b["time_unit"]])
    return times


def median(values):
    v = sorted(values)
    n = len(v)
    return v[n // 2] if n % 2 else (v[n // 2 - 1] + v[n // 2]) / 2


def fmt(ns):
    if ns >= 1e5:
        return "%.2f ms" % (ns / 1e6)
    if ns >= 1e3:
        return "%.2f us" % (ns / 1e3)
    return "%.0f ns" % ns


def best_of(values, counted):
    """The fastest (or fewest) of the peers counted, as (name, value)."""
    pool = {k: v for k, v in values.items() if counted is None or k in counted}
    if not pool:
        return None, None
    best = min(pool, key=pool.get)
    return best, pool[best]


def by_workload(table, wid):
    """{method: value} of the entries <wid>/<method> of table."""
    return {k.split("/", 1)[1]: v for k, v in table.items() if k.startswith(wid + "/")}


def floor_of(table, wid):
    floors = [v for k, v in by_workload(table, wid).items() if k.startswith("floor_")]
    return min(floors) if floors else None


def timing(a, ids):
    programs = [os.path.join(a.build, "bench", p)
                for p in ("travex_bench", "peer_bench", "floor_bench")]
    for p in programs[1:]:
        if not os.path.exists(p):
            print("no %s (see bench/CMakeLists.txt)" % p, file=sys.stderr)
    programs = [p for p in programs if os.path.exists(p)]
    # Each workload on every side back to back, so that they see the same
    # load on a shared machine; the ratio is what counts. The repetitions are
    # split into rounds that alternate the sides, so a change in the machine's
    # load during the run falls on all.
    rounds = max(1, min(a.rounds, a.repetitions))
    per_round = [a.repetitions // rounds + (1 if r < a.repetitions % rounds else 0)
                 for r in range(rounds)]
    times = {}
    for reps in per_round:
        for wid in ids:
            pattern = "^%s%s(/|$)" % (wid, "(_warm)?" if a.warm else "")
            for program in programs:
                for name, t in run(program, a.cpu, reps, a.min_time, pattern).items():
                    times.setdefault(name, []).extend(t)
    return {k: median(v) for k, v in times.items()}


def warm_cells(times, wid, row):
    """The warm columns of a workload: travex and the floor with the frames
    left in the caches (travex_bench and floor_bench's <id>_warm)."""
    mine, floor = times.get(wid + "_warm"), floor_of(times, wid + "_warm")
    if not mine or not floor:
        return " - | - | - |"
    row.update(warm_ns=mine, warm_floor_ns=floor, warm_floor_ratio=mine / floor)
    return " %s | %s | %.2f |" % (fmt(mine), fmt(floor), mine / floor)


def time_table(a, times):
    rows = []
    warm = " travex warm | floor warm | travex / floor warm |" if a.warm else ""
    print("| id | work | travex | fastest peer | travex / peer | floor | travex / floor | target |"
          + warm)
    print("|---|---|---|---|---|---|---|---|" + "---|" * warm.count("|"))
    for wid, work, counted, shown, target in WORKLOADS:
        if wid not in times:
            continue
        mine = times[wid]
        cands = {k: v for k, v in by_workload(times, wid).items()
                 if not k.startswith("floor_")}
        row = {"id": wid, "work": work, "travex_ns": mine, "target": target}
        peer_text, ratio_text = "-", "-"
        best, ns = best_of(cands, counted)
        if best:
            row.update(peer=best, peer_ns=ns, ratio=mine / ns)
            peer_text = "%s %s" % (best.replace("_", " "), fmt(ns))
            ratio_text = "%.2f" % row["ratio"]
            extra = [(k, cands[k]) for k in shown if k in cands]
            if extra:
                peer_text += " (" + ", ".join(
                    "%s %s" % (k.replace("_", " "), fmt(v)) for k, v in extra) + ")"
                ratio_text += " (" + ", ".join("%.2f" % (mine / v) for _, v in extra) + ")"
                row["also"] = {k: v for k, v in extra}
        floor = floor_of(times, wid)
        floor_text, floor_ratio = "-", "-"
        if floor:
            row.update(floor_ns=floor, floor_ratio=mine / floor)
            floor_text, floor_ratio = fmt(floor), "%.2f" % (mine / floor)
        cells = warm_cells(times, wid, row) if a.warm else ""
        rows.append(row)
        print("| %s | %s | %s | %s | %s | %s | %s | %s |" % (
            wid, work, fmt(mine), peer_text, ratio_text, floor_text, floor_ratio, target) + cells)

    print()
    print("| reduction by two | travex us / source Mpx | source GB/s | libyuv us / source Mpx "
          "| travex / floor |")
    print("|---|---|---|---|---|")
    series = []
    for sid, w, h in SERIES:
        if sid not in times:
            continue
        mpx = w * h / 1e6
        mine = times[sid]
        yuv = times.get(sid + "/libyuv_bilinear")
        floor = floor_of(times, sid)
        series.append({"id": sid, "width": w, "height": h, "travex_ns": mine,
                       "libyuv_ns": yuv, "floor_ns": floor})
        print("| %dx%d | %.0f | %.1f | %s | %s |" % (
            w, h, mine / mpx / 1e3, w * h * 4 / mine,
            "%.0f" % (yuv / mpx / 1e3) if yuv else "-", "%.2f" % (mine / floor) if floor else "-"))
    return rows, series


def fmt_count(n):
    return "%.2f M" % (n / 1e6) if n >= 1e6 else "{:,.0f}".format(n)


def instruction_table(a, ids):
    """Callgrind's count of one call of each workload: travex at a.level,
    each peer, the floor (the fewer of its two stores)."""
    workload_runs = os.path.join(a.build, "travex_workload_runs")
    peer_runs = os.path.join(a.build, "bench", "peer_runs")
    jobs = {}
    wanted = [w for w in WORKLOADS if w[0] in ids]
    for wid, *_ in wanted:
        jobs[wid] = [workload_runs, wid, a.level, "1"]
    if os.path.exists(peer_runs):
        names = subprocess.run([peer_runs, "--list"], check=True, stdout=subprocess.PIPE,
                               text=True).stdout.split()
        for name in names:
            if name.split("/")[0] in ids:
                jobs[name] = [peer_runs, name, "1"]
    with ThreadPoolExecutor(a.jobs) as pool:
        counts = dict(zip(jobs, pool.map(callgrind, jobs.values())))
    rows = []
    print("| id | work | travex | fewest of the peers | travex / peer | floor | travex / floor |")
    print("|---|---|---|---|---|---|---|")
    for wid, work, counted, shown, _ in wanted:
        mine = counts[wid]
        cands = {k: v for k, v in by_workload(counts, wid).items() if not k.startswith("floor_")}
        best, n = best_of(cands, counted)
        floor = floor_of(counts, wid)
        row = {"id": wid, "travex": mine, "peers": cands, "floor": floor}
        peer_text, ratio_text = "-", "-"
        if best:
            row.update(peer=best, ratio=mine / n)
            peer_text = "%s %s" % (best.replace("_", " "), fmt_count(n))
            ratio_text = "%.2f" % (mine / n)
        rows.append(row)
        print("| %s | %s | %s | %s | %s | %s | %s |" % (
            wid, work, fmt_count(mine), peer_text, ratio_text,
            fmt_count(floor) if floor else "-", "%.2f" % (mine / floor) if floor else "-"))
    return rows


def sweep_table(a):
    """Time (pinned, alternating rounds like the workloads) and callgrind
    instructions of one call for every width and filter of the sweep; a
    figure marked ^ is higher than the one for the next wider destination."""
    ids = ["R%d_%s" % (w, f) for w in SWEEP_WIDTHS for f in SWEEP_FILTERS]
    times = {}
    if not a.no_time:
        program = os.path.join(a.build, "bench", "travex_bench")
        for r in range(max(1, a.rounds)):
            reps = max(1, a.repetitions // max(1, a.rounds))
            for i in ids:
                for name, t in run(program, a.cpu, reps, a.min_time, "^%s$" % i).items():
                    times.setdefault(name, []).extend(t)
        times = {k: median(v) for k, v in times.items()}
    workload_runs = os.path.join(a.build, "travex_workload_runs")
    with ThreadPoolExecutor(a.jobs) as pool:
        counts = dict(zip(ids, pool.map(
            callgrind, [[workload_runs, i, a.level, "1"] for i in ids])))
    heads = []
    for f in SWEEP_FILTERS:
        if times:
            heads.append("%s time" % f)
        heads.append("%s instructions" % f)
    print("| BGRA 1920x1080 to | " + " | ".join(heads) + " |")
    print("|---" * (len(heads) + 1) + "|")
    rows = []
    for n, w in enumerate(SWEEP_WIDTHS):
        cells, row = [], {"width": w}
        for f in SWEEP_FILTERS:
            i = "R%d_%s" % (w, f)
            wider = "R%d_%s" % (SWEEP_WIDTHS[n - 1], f) if n else None

            def mark(table):
                return " ^" if wider and table[i] > table[wider] else ""
            if times:
                cells.append(fmt(times[i]) + mark(times))
                row[f + "_ns"] = times[i]
            cells.append(fmt_count(counts[i]) + mark(counts))
            row[f + "_instructions"] = counts[i]
        rows.append(row)
        print("| %dx%d | %s |" % (w, w * 9 // 16, " | ".join(cells)))
    return rows


def level_here():
    try:
        with open("/proc/cpuinfo") as f:
            return "avx2" if " avx2" in f.read() else "sse2"
    except OSError:
        return "plain"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--build", default="build/default")
    p.add_argument("--cpu", type=int, default=3)
    p.add_argument("--repetitions", type=int, default=21)
    p.add_argument("--rounds", type=int, default=3,
                   help="rounds the repetitions are split into, alternating the sides")
    p.add_argument("--min-time", type=float, default=0.05)
    p.add_argument("--filter", default=".", help="regex of workload ids")
    p.add_argument("--instructions", action="store_true",
                   help="also count one call of each workload under callgrind")
    p.add_argument("--no-time", action="store_true", help="count instructions only")
    p.add_argument("--level", default=level_here(),
                   help="travex's processor level for the count (plain, sse2, avx2)")
    p.add_argument("--jobs", type=int, default=4, help="callgrind runs at once")
    p.add_argument("--sweep", action="store_true",
                   help="only the strong-reduction sweep: time and instructions per frame")
    p.add_argument("--warm", action="store_true",
                   help="also time travex and the floor with the frames left in the caches")
    p.add_argument("--json")
    a = p.parse_args()
    wanted = re.compile(a.filter)
    ids = [i for i in [w[0] for w in WORKLOADS] + [s[0] for s in SERIES] if wanted.search(i)]
    out = {}
    if a.sweep:
        out["sweep"] = sweep_table(a)
        ids = []
    if ids and not a.no_time:
        out["workloads"], out["series"] = time_table(a, timing(a, ids))
    if ids and (a.instructions or a.no_time):
        if not a.no_time:
            print()
        out["instructions"] = instruction_table(a, ids)
        out["level"] = a.level
    if a.json:
        with open(a.json, "w") as f:
            json.dump(out, f, indent=1)


if __name__ == "__main__":
    main()
