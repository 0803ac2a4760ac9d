#!/usr/bin/env python3
"""Runs travex_bench and peer_bench on the shared workloads and prints the
ratio table (travex / fastest peer, medians of the repetitions).

  bench/compare.py [--build build/default] [--cpu 3] [--repetitions 21]
                   [--rounds 3] [--json out.json]

Both programs run pinned to one processor, workload by workload (travex,
then the peers, back to back), in rounds that each take a share of the
repetitions; the medians are taken over all the repetitions. --json saves the table for bench/chart.py.
"""
import argparse
import json
import os
import re
import subprocess
import sys

# id, what it does, peers counted as "fastest peer" (None: every peer),
# peers shown beside it in parentheses, target ratio.
WORKLOADS = [
    ("W1", "BGRA 1920x1080 -> 1280x720 linear", None, [], 0.6),
    ("W2", "BGRA 1920x1080 -> 480x270 smooth", ["libyuv_box", "swscale_area"],
     ["libyuv_bilinear"], 1.0),
    ("W3", "I420 1920x1080 -> 1280x720 linear", None, [], 0.8),
    ("W4", "BGR3 720x576 -> YUYV 352x288 smooth", None, [], 1.2),
    ("W5", "YUYV -> BGRA 1920x1080", None, [], 1.0),
    ("W6", "BGRA -> YUYV 1920x1080", None, [], 0.9),
    ("W7", "GRAY 640x480 -> 1920x1440 linear", None, [], 0.5),
    ("W8", "BGRA -> G565 1920x1080", None, [], 0.8),
    ("W9", "BGRA over BGRA 1920x1080", ["libyuv_premultiplied"], [], 1.0),
    ("W10", "BGRA 3840x2160 -> 1920x1080 linear", None, [], 1.1),
    ("T1", "BGRA 16x16 -> 8x8 linear, per call", None, [], 4.0),
]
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


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--build", default="build/default")
    p.add_argument("--cpu", type=int, default=3)
    p.add_argument("--repetitions", type=int, default=21)
    p.add_argument("--rounds", type=int, default=3,
                   help="rounds the repetitions are split into, alternating the sides")
    p.add_argument("--min-time", type=float, default=0.05)
    p.add_argument("--filter", default=".", help="regex of workload ids")
    p.add_argument("--json")
    a = p.parse_args()
    peer_program = os.path.join(a.build, "bench", "peer_bench")
    have_peers = os.path.exists(peer_program)
    if not have_peers:
        print("no peer_bench (libyuv-dev / libswscale-dev missing)", file=sys.stderr)
    # Each workload on both sides back to back, so that the two see the same
    # load on a shared machine; the ratio is what counts. The repetitions are
    # split into rounds that alternate the sides, so a change in the machine's
    # load during the run falls on both.
    ids = [w[0] for w in WORKLOADS] + [s[0] for s in SERIES]
    wanted = re.compile(a.filter)
    rounds = max(1, min(a.rounds, a.repetitions))
    per_round = [a.repetitions // rounds + (1 if r < a.repetitions % rounds else 0)
                 for r in range(rounds)]
    ours_times, peer_times = {}, {}

    def gather(into, times):
        for name, t in times.items():
            into.setdefault(name, []).extend(t)

    for reps in per_round:
        for wid in ids:
            if not wanted.search(wid):
                continue
            pattern = "^%s(/|$)" % wid
            gather(ours_times, run(os.path.join(a.build, "bench", "travex_bench"), a.cpu,
                                   reps, a.min_time, pattern))
            if have_peers:
                gather(peer_times, run(peer_program, a.cpu, reps, a.min_time, pattern))
    ours = {k: median(v) for k, v in ours_times.items()}
    peers = {k: median(v) for k, v in peer_times.items()}

    rows = []
    print("| id | work | travex | fastest peer | ratio | target |")
    print("|---|---|---|---|---|---|")
    for wid, work, counted, shown, target in WORKLOADS:
        if wid not in ours:
            continue
        mine = ours[wid]
        cands = {k.split("/", 1)[1]: v for k, v in peers.items() if k.split("/")[0] == wid}
        pool = {k: v for k, v in cands.items() if counted is None or k in counted}
        row = {"id": wid, "work": work, "travex_ns": mine, "target": target}
        peer_text, ratio_text = "-", "-"
        if pool:
            best = min(pool, key=pool.get)
            row.update(peer=best, peer_ns=pool[best], ratio=mine / pool[best])
            peer_text = "%s %s" % (best.replace("_", " "), fmt(pool[best]))
            ratio_text = "%.2f" % row["ratio"]
            extra = [(k, cands[k]) for k in shown if k in cands]
            if extra:
                peer_text += " (" + ", ".join(
                    "%s %s" % (k.replace("_", " "), fmt(v)) for k, v in extra) + ")"
                ratio_text += " (" + ", ".join("%.2f" % (mine / v) for _, v in extra) + ")"
                row["also"] = {k: v for k, v in extra}
        rows.append(row)
        print("| %s | %s | %s | %s | %s | %.1f |" % (wid, work, fmt(mine), peer_text,
                                                    ratio_text, target))

    print()
    print("| reduction by two | travex us / source Mpx | source GB/s | libyuv us / source Mpx |")
    print("|---|---|---|---|")
    series = []
    for sid, w, h in SERIES:
        if sid not in ours:
            continue
        mpx = w * h / 1e6
        mine = ours[sid]
        yuv = peers.get(sid + "/libyuv_bilinear")
        series.append({"id": sid, "width": w, "height": h, "travex_ns": mine,
                       "libyuv_ns": yuv})
        print("| %dx%d | %.0f | %.1f | %s |" % (w, h, mine / mpx / 1e3, w * h * 4 / mine,
                                               "%.0f" % (yuv / mpx / 1e3) if yuv else "-"))
    if a.json:
        with open(a.json, "w") as f:
            json.dump({"workloads": rows, "series": series}, f, indent=1)


if __name__ == "__main__":
    main()
