#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
"""Tabulates the FVInt operation benchmarks: for each operation and width, the
time of fully known FVInt operands over APInt's, and of operands with unknown
bits over the fully known ones.

    build/bench/FVIntBench --benchmark_filter='/(APInt|FVIntKnown|FVIntUnknown)/' \\
        --benchmark_repetitions=3 --benchmark_out=ops.json
    python3 bench/fvint-ratios.py ops.json
"""

import collections
import json
import sys


def main():
    with open(sys.argv[1]) as f:
        report = json.load(f)
    times = collections.defaultdict(dict)
    for run in report["benchmarks"]:
        # With repetitions only the medians count.
        if run.get("repetitions", 1) > 1 and \
                run.get("aggregate_name") != "median":
            continue
        name = run.get("run_name", run["name"])
        parts = name[len("BM_"):].split("/")
        if len(parts) != 3:
            continue
        operation, variant, width = parts
        times[(operation, int(width))][variant] = run["real_time"]
    print("%-12s %6s %10s %10s %10s %7s %7s" % (
        "operation", "width", "APInt ns", "known ns", "unknown ns",
        "kn/AP", "unk/kn"))
    for (operation, width), t in times.items():
        if not {"APInt", "FVIntKnown", "FVIntUnknown"} <= t.keys():
            continue
        print("%-12s %6d %10.1f %10.1f %10.1f %7.2f %7.2f" % (
            operation, width, t["APInt"], t["FVIntKnown"], t["FVIntUnknown"],
            t["FVIntKnown"] / t["APInt"],
            t["FVIntUnknown"] / t["FVIntKnown"]))


if __name__ == "__main__":
    main()
