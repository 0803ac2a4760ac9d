#!/usr/bin/python3
"""Draws the table saved by bench/compare.py --json as a bar chart (log
scale): travex and the fastest peer per workload.

  bench/chart.py table.json bench/ratios.png

Needs matplotlib (Debian: python3-matplotlib).
"""
import json
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def main():
    table = json.load(open(sys.argv[1]))
    rows = [r for r in table["workloads"] if "peer_ns" in r]
    ids = [r["id"] for r in rows]
    ours = [r["travex_ns"] / 1e3 for r in rows]
    peer = [r["peer_ns"] / 1e3 for r in rows]
    x = range(len(rows))
    fig, ax = plt.subplots(figsize=(10, 4.5), dpi=100)
    ax.bar([i - 0.2 for i in x], ours, 0.4, label="travex", color="#2b6cb0")
    ax.bar([i + 0.2 for i in x], peer, 0.4, label="fastest peer", color="#c05621")
    for i, r in enumerate(rows):
        ax.annotate("%.2f" % r["ratio"], (i, max(ours[i], peer[i])), ha="center",
                    va="bottom", fontsize=8, xytext=(0, 2), textcoords="offset points")
    ax.set_yscale("log")
    ax.set_xticks(list(x))
    ax.set_xticklabels(ids)
    ax.set_ylabel("time per call (us, log scale)")
    ax.set_title("travex and the fastest of libyuv / libswscale (labels: ratio)")
    ax.set_ylim(top=max(ours + peer) * 4)
    ax.legend(loc="upper center", ncol=2)
    fig.tight_layout()
    fig.savefig(sys.argv[2])


if __name__ == "__main__":
    main()
