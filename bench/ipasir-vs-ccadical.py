#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
"""Times libKORVIIPASIR against a bare IPASIR glue over CaDiCaL's C API.

Installs the build tree into a temporary prefix, builds the IPASIR application
bench/ipasir-workloads.c twice with the C compiler (CC, default cc): against
the installed library with -I, -L and -lKORVIIPASIR alone, and with
bench/ipasir-ccadical-glue.c over Debian's libcadical.a. Then runs both on the
same workloads, alternating, and prints for each the fastest processor time
and wall-clock time from ipasir_init to the end, their ratios, and whether the
two agreed on the answers and the number of solves. Also prints
the time spent adding clauses, the share of a core search spent in
ipasir_failed, how long the termination callback takes to stop a hard solve,
the start-up time of each program, and the core count.

usage: bench/ipasir-vs-ccadical.py [BUILD_DIR] [--repetitions N]
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# (workload, arguments): each takes the glue at least 50 ms on an idle core.
WORKLOADS = [
    ("load", "200000 600000 1"),
    ("backbone", "100 30 1"),
    ("backbone", "150 40 2"),
    ("bmc", "200 100 1"),
    ("bmc", "300 150 3"),
    ("core", "200 1200 1"),
    ("core", "250 1500 2"),
    ("terminate", "12 100 5"),
    ("terminate-random", "200000 300 5"),
]


def run(command, **kwargs):
    return subprocess.run(command, check=True, **kwargs)


def build(build_dir, work):
    prefix = os.path.join(work, "prefix")
    run(["cmake", "--install", build_dir, "--prefix", prefix],
        stdout=subprocess.DEVNULL)
    cc = os.environ.get("CC", "cc")
    workloads = os.path.join(SOURCE_DIR, "bench", "ipasir-workloads.c")
    korvi = os.path.join(work, "korvi")
    glue = os.path.join(work, "glue")
    run([cc, "-O2", "-std=c11", "-I" + os.path.join(prefix, "include", "korvi",
                                                    "ipasir"),
         workloads, "-L" + os.path.join(prefix, "lib"), "-lKORVIIPASIR",
         "-o", korvi])
    run([cc, "-O2", "-std=c11",
         "-I" + os.path.join(SOURCE_DIR, "include", "korvi", "ipasir"),
         workloads, os.path.join(SOURCE_DIR, "bench", "ipasir-ccadical-glue.c"),
         "-lcadical", "-lstdc++", "-lm", "-o", glue])
    env = dict(os.environ, LD_LIBRARY_PATH=os.path.join(prefix, "lib"))
    return {"korvi": korvi, "glue": glue}, env


def measure(program, workload, arguments, env):
    """Runs one workload; returns its fields and the process's wall time."""
    start = time.perf_counter()
    output = run([program, workload] + arguments.split(), env=env,
                 stdout=subprocess.PIPE, text=True).stdout
    wall = (time.perf_counter() - start) * 1e3
    fields = dict(item.split("=", 1) for item in output.split()[1:])
    return fields, wall


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir", nargs="?",
                        default=os.path.join(SOURCE_DIR, "build"))
    parser.add_argument("--repetitions", type=int, default=5)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as work:
        programs, env = build(os.path.abspath(args.build_dir), work)
        names = list(programs)
        print(f"nproc {len(os.sched_getaffinity(0))}, "
              f"load average {os.getloadavg()[0]:.1f}, "
              f"{args.repetitions} runs each, alternating")
        print("processor time (the fastest of the runs) and its ratio, then "
              "wall-clock time")
        print(f"{'workload':<32}{'korvi cpu':>10}{'glue cpu':>10}{'ratio':>8}"
              f"{'korvi wall':>12}{'glue wall':>11}{'ratio':>8}  answers")
        status = 0
        for workload, arguments in WORKLOADS:
            runs = {name: [] for name in names}
            for repetition in range(args.repetitions):
                order = names if repetition % 2 == 0 else names[::-1]
                for name in order:
                    fields, _ = measure(programs[name], workload, arguments,
                                        env)
                    runs[name].append(fields)
            cpu = {name: min(float(f["cpu_ms"]) for f in runs[name])
                   for name in names}
            wall = {name: min(float(f["ms"]) for f in runs[name])
                    for name in names}
            answers = {(f["answer"], f["solves"]) for name in names
                       for f in runs[name]}
            agree = "agree" if len(answers) == 1 else "DIFFER"
            if len(answers) != 1:
                status = 1
            print(f"{workload + ' ' + arguments:<32}"
                  f"{cpu['korvi']:>8.1f}ms{cpu['glue']:>8.1f}ms"
                  f"{cpu['korvi'] / cpu['glue']:>7.3f}x"
                  f"{wall['korvi']:>10.1f}ms{wall['glue']:>9.1f}ms"
                  f"{wall['korvi'] / wall['glue']:>7.3f}x  {agree}")
            for name in names:
                if workload == "load":
                    adds = [float(f["add_ms"]) for f in runs[name]]
                    print(f"  {name}: adding the clauses takes "
                          f"{min(adds):.1f} ms (fastest)")
                if workload == "core":
                    shares = [float(f["failed_ms"]) / float(f["solve_ms"])
                              for f in runs[name]]
                    print(f"  {name}: ipasir_failed takes "
                          f"{100 * statistics.median(shares):.3f}% of the "
                          f"solve time (median)")
                if workload.startswith("terminate"):
                    latencies = [float(f["max_latency_ms"]) for f in runs[name]]
                    print(f"  {name}: a solve stops at most "
                          f"{max(latencies):.3f} ms after the callback asks "
                          f"(median of the runs' largest "
                          f"{statistics.median(latencies):.3f} ms)")
        for name in names:
            walls = [measure(programs[name], "load", "1 1 1", env)[1]
                     for _ in range(10)]
            print(f"start-up of the {name} program (a trivial run, process "
                  f"wall time): {min(walls):.2f} ms fastest, "
                  f"{statistics.median(walls):.2f} ms median")
        return status


if __name__ == "__main__":
    sys.exit(main())
