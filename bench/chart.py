#!/usr/bin/python3
"""Draws the table saved by bench/compare.py --json as a bar chart of
ratios (log scale): per workload travex / fastest peer and travex / floor,
below 1 where travex takes less time.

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
    rows = [r for r in table["workloads"] if "ratio" in r or "floor_ratio" in r]
    x = range(len(rows))
    bars = [("ratio", "travex / fastest peer", "#2b6cb0", -0.2),
            ("floor_ratio", "travex / floor", "#c05621", 0.2)]
    fig, ax = plt.subplots(figsize=(10, 4.5), dpi=100)
    top = 1.0
    for key, label, colour, shift in bars:
        xs = [i + shift for i, r in enumerate(rows) if key in r]
        ys = [r[key] for r in rows if key in r]
        ax.bar(xs, ys, 0.4, label=label, color=colour)
        for xi, yi in zip(xs, ys):
            ax.annotate("%.2f" % yi, (xi, yi), ha="center", va="bottom", fontsize=7,
                        xytext=(0, 2), textcoords="offset points")
        top = max([top] + ys)
    ax.axhline(1.0, color="#444444", linewidth=0.8)
    ax.set_yscale("log")
    ax.set_xticks(list(x))
    ax.set_xticklabels([r["id"] for r in rows])
    ax.set_ylabel("time ratio (log scale; below 1: travex faster)")
    ax.set_title("travex against the fastest peer and against the read-once/write-once floor")
    ticks = [t for t in (0.125, 0.25, 0.5, 1, 2, 4, 8, 16) if t <= top * 2.5]
    ax.set_yticks(ticks)
    ax.set_yticklabels(["%g" % t for t in ticks])
    ax.minorticks_off()
    ax.set_ylim(bottom=min(ticks[0], 0.2), top=top * 2.5)
    ax.legend(loc="upper left", ncol=2)
    fig.tight_layout()
    fig.savefig(sys.argv[2])


if __name__ == "__main__":
    main()
