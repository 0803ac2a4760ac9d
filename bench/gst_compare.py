#!/usr/bin/env python3
"""travexconvertscale against GStreamer's own videoconvertscale on the same
pipelines:

    videotestsrc num-buffers=N pattern=solid-color ! SOURCE CAPS
        ! ELEMENT ! OUTPUT CAPS ! fakesink sync=false

Each pipeline runs through travexconvertscale (one thread: the element makes
one library call per frame), through videoconvertscale with n-threads=1 (its
default) and with n-threads=0 (all cores), and with no converter at all (the
source alone). Runs alternate between the variants, round after round; the
median wall time of each is taken and the source's median subtracted, so
frames per second are of the conversion alone.

    bench/gst_compare.py [--plugin-path build/default/gst] [--frames 600] [--rounds 5]

Needs gst-launch-1.0 and GStreamer's base plugins (Debian: gstreamer1.0-tools,
gstreamer1.0-plugins-base). Prints a Markdown table.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

PIPELINES = [
    ("1080p BGRx to 720p BGRx", "format=BGRx,width=1920,height=1080", "format=BGRx,width=1280,height=720"),
    ("1080p I420 to 720p I420", "format=I420,width=1920,height=1080", "format=I420,width=1280,height=720"),
    ("1080p YUY2 to 1080p BGRx", "format=YUY2,width=1920,height=1080", "format=BGRx,width=1920,height=1080"),
    ("4K BGRx to 1080p BGRx", "format=BGRx,width=3840,height=2160", "format=BGRx,width=1920,height=1080"),
]

VARIANTS = [
    ("source", None),
    ("travex", "travexconvertscale"),
    ("gst1", "videoconvertscale n-threads=1"),
    ("gstall", "videoconvertscale n-threads=0"),
]


def run(frames, src, element, out, env):
    parts = ["gst-launch-1.0", "-q", "videotestsrc", f"num-buffers={frames}", "pattern=solid-color",
             "!", "video/x-raw," + src + ",framerate=30/1"]
    if element:
        parts += ["!"] + element.split() + ["!", "video/x-raw," + out]
    parts += ["!", "fakesink", "sync=false"]
    start = time.perf_counter()
    subprocess.run(parts, check=True, env=env, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--plugin-path", default="build/default/gst")
    parser.add_argument("--frames", type=int, default=600)
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()

    registry = tempfile.NamedTemporaryFile(prefix="gst-registry-", suffix=".bin", delete=False)
    registry.close()
    env = dict(os.environ, GST_PLUGIN_PATH=os.path.abspath(args.plugin_path),
               GST_REGISTRY=registry.name)
    try:
        times = {(p[0], v[0]): [] for p in PIPELINES for v in VARIANTS}
        for r in range(args.rounds):
            for name, src, out in PIPELINES:
                for variant, element in VARIANTS:
                    times[(name, variant)].append(run(args.frames, src, element, out, env))
            print(f"round {r + 1} of {args.rounds} done", file=sys.stderr)
    finally:
        os.unlink(registry.name)

    print(f"{args.frames} frames, median of {args.rounds} alternating runs, "
          "the source-only pipeline's time subtracted.\n")
    print("| pipeline | source alone s | travexconvertscale fps | videoconvertscale n-threads=1 fps "
          "| ratio | videoconvertscale n-threads=0 fps | ratio |")
    print("|---|---|---|---|---|---|---|")
    for name, _, _ in PIPELINES:
        source = statistics.median(times[(name, "source")])
        fps = {}
        for variant, _ in VARIANTS[1:]:
            t = statistics.median(times[(name, variant)]) - source
            fps[variant] = args.frames / t if t > 0 else float("inf")
        print(f"| {name} | {source:.2f} | {fps['travex']:.0f} | {fps['gst1']:.0f} | "
              f"{fps['travex'] / fps['gst1']:.1f}x | {fps['gstall']:.0f} | "
              f"{fps['travex'] / fps['gstall']:.1f}x |")


if __name__ == "__main__":
    main()
