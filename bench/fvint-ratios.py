#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
"""Tabulates the FVInt operation benchmarks: for each operation and width, the
time of fully known FVInt operands over APInt's, and of operands with unknown
bits over the fully known ones.

    python3 bench/fvint-ratios.py [--bench BENCH | REPORT.json]

Without a report it runs BENCH (build/bench/FVIntBench by default) on the
operation benchmarks, three repetitions each, which takes a minute or two. A
report is the JSON output of such a run:

    build/bench/FVIntBench --benchmark_filter='/(APInt|FVIntKnown|FVIntUnknown)/' \\
        --benchmark_repetitions=3 --benchmark_out=ops.json
"""

import argparse
import collections
import json
import os
import subprocess
import sys
import tempfile

OPERATION_FILTER = "/(APInt|FVIntKnown|FVIntUnknown)/"


def read_report(arguments):
    """Returns the benchmark report named on the command line, or that of a
    fresh run of the benchmark program."""
    if arguments.report:
        with open(arguments.report) as f:
            return json.load(f)
    if not os.access(arguments.bench, os.X_OK):
        sys.exit("fvint-ratios: %s is not built (utils/build.sh builds it); "
                 "give --bench or a JSON report" % arguments.bench)
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "ops.json")
        print("fvint-ratios: running %s on the operation benchmarks"
              % arguments.bench, file=sys.stderr, flush=True)
        run = subprocess.run([arguments.bench,
                              "--benchmark_filter=" + OPERATION_FILTER,
                              "--benchmark_repetitions=3",
                              "--benchmark_min_time=0.05",
                              "--benchmark_out=" + out],
                             stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, text=True)
        if run.returncode != 0:
            sys.exit("fvint-ratios: %s failed:\n%s"
                     % (arguments.bench, run.stderr))
        with open(out) as f:
            return json.load(f)


def main():
    source_dir = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(
        description=__doc__.splitlines()[0])
    parser.add_argument("report", nargs="?",
                        help="a JSON report of FVIntBench's operation runs")
    parser.add_argument("--bench",
                        default=os.path.join(source_dir, "build", "bench",
                                             "FVIntBench"),
                        help="the benchmark program to run without a report")
    report = read_report(parser.parse_args())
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
