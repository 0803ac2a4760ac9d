#!/usr/bin/env python3
"""PSNR of the scaling workloads W1, W2 and W10, travex's and each peer's,
against a Lanczos-3 reference of the same frame.

The frame is ffmpeg's testsrc2 pattern (edges, gradients, text and a
moving-picture patch) at the workload's source size in BGRA; the reference
is ffmpeg's Lanczos scaler (filter radius 3, accurate rounding) to the
destination size. travex's frame comes from travex_workload_runs (the level
the machine runs), each peer's from peer_runs; PSNR is taken over the B, G
and R bytes.

  bench/quality.py [--build build/default] [--json quality.json]

Needs ffmpeg on the PATH.
"""
import argparse
import json
import math
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compare import level_here  # noqa: E402

WORKLOADS = [
    ("W1", "BGRA 1920x1080 -> 1280x720 linear", (1920, 1080), (1280, 720)),
    ("W2", "BGRA 1920x1080 -> 480x270 smooth", (1920, 1080), (480, 270)),
    ("W10", "BGRA 3840x2160 -> 1920x1080 linear", (3840, 2160), (1920, 1080)),
]


def ffmpeg(args):
    subprocess.run(["ffmpeg", "-v", "error", "-y"] + args, check=True)


def psnr(a, b):
    """PSNR over the B, G, R bytes of two BGRA frames of the same size."""
    if len(a) != len(b):
        sys.exit("frames of different sizes")
    total = 0
    for c in range(3):
        total += sum((x - y) * (x - y) for x, y in zip(a[c::4], b[c::4]))
    mse = total / (len(a) // 4 * 3)
    return float("inf") if mse == 0 else 10 * math.log10(255 * 255 / mse)


def main():
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--build", default="build/default")
    p.add_argument("--level", default=level_here())
    p.add_argument("--json")
    a = p.parse_args()
    workload_runs = os.path.join(a.build, "travex_workload_runs")
    peer_runs = os.path.join(a.build, "bench", "peer_runs")
    peers = []
    if os.path.exists(peer_runs):
        peers = subprocess.run([peer_runs, "--list"], check=True, stdout=subprocess.PIPE,
                               text=True).stdout.split()
        peers = [n for n in peers if "/floor_" not in n]
    rows = []
    print("| id | work | travex | peers |")
    print("|---|---|---|---|")
    with tempfile.TemporaryDirectory() as tmp:
        for wid, work, (sw, sh), (dw, dh) in WORKLOADS:
            src = os.path.join(tmp, "%dx%d.bgra" % (sw, sh))
            if not os.path.exists(src):
                ffmpeg(["-f", "lavfi", "-i", "testsrc2=size=%dx%d:rate=1" % (sw, sh),
                        "-frames:v", "1", "-pix_fmt", "bgra", "-f", "rawvideo", src])
            ref = os.path.join(tmp, "%s.ref" % wid)
            ffmpeg(["-f", "rawvideo", "-pix_fmt", "bgra", "-s", "%dx%d" % (sw, sh), "-i", src,
                    "-vf", "scale=%d:%d:flags=lanczos+accurate_rnd:param0=3" % (dw, dh),
                    "-pix_fmt", "bgra", "-f", "rawvideo", ref])
            reference = open(ref, "rb").read()
            out = os.path.join(tmp, "%s.out" % wid)
            subprocess.run([workload_runs, wid, a.level, "0", src, out], check=True)
            row = {"id": wid, "work": work, "travex": psnr(open(out, "rb").read(), reference),
                   "peers": {}}
            for name in peers:
                if name.split("/")[0] != wid:
                    continue
                subprocess.run([peer_runs, name, "0", src, out], check=True)
                row["peers"][name.split("/", 1)[1]] = psnr(open(out, "rb").read(), reference)
            rows.append(row)
            print("| %s | %s | %.1f dB | %s |" % (wid, work, row["travex"], ", ".join(
                "%s %.1f" % (k.replace("_", " "), v) for k, v in row["peers"].items())),
                flush=True)
    if a.json:
        with open(a.json, "w") as f:
            json.dump(rows, f, indent=1)


if __name__ == "__main__":
    main()
