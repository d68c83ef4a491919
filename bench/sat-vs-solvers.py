#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
"""Runs `korvi-tool sat` and the solver binaries on the same DIMACS files.

Usage: sat-vs-solvers.py KORVI_TOOL [--repetitions N] [--work-dir DIR]
                         [--skip-z3]

Generates fixed-seed instances: random 3-SAT at clause/variable ratio 4.26 with
150 to 300 variables, pigeonhole formulas of 8 to 10 pigeons, single clauses of
16,384 and 100,000 literals, and one million random three-literal clauses over
500,000 variables (far below the threshold: the cost is reading and adding).
Each file is solved by `korvi-tool sat --solver cadical` and by the `cadical`
binary, then (unless --skip-z3) by `korvi-tool sat --solver z3` and by the `z3`
binary, which reads DIMACS itself. Every run shorter than 5 s is repeated,
and the median wall time and the largest peak memory are printed with the
ratio of korvi-tool to the binary, also without korvi-tool's start-up
(measured on a one-clause file). The answers must agree.
"""

import argparse
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

# Importing the generators must not leave byte code in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "test", "SATSolver"))
from cnf import pigeonhole, random_3sat, write_dimacs  # noqa: E402

SAT, UNSAT = 10, 20
# Runs of the binary shorter than this are too short for a meaningful ratio.
MEANINGFUL_SECONDS = 0.05
# Runs longer than this are not repeated.
LONG_SECONDS = 5.0


def long_clause(length):
    return length, [[v if v % 2 else -v for v in range(1, length + 1)]]


def instances(work_dir):
    """Writes the instances (once) and returns their paths."""
    rng = random.Random(20261224)
    generators = []
    # One formula of 300 variables: they take the solvers tens of seconds.
    for num_vars, count in ((150, 3), (200, 3), (250, 3), (300, 1)):
        for seed in range(count):
            generators.append(("random-%d-%d" % (num_vars, seed),
                               lambda n=num_vars: random_3sat(
                                   rng, n, round(4.26 * n))))
    for pigeons in (8, 9, 10):
        generators.append(("php-%d-%d" % (pigeons, pigeons - 1),
                           lambda p=pigeons: pigeonhole(p, p - 1)))
    for length in (16384, 100000):
        generators.append(("clause-%d" % length,
                           lambda n=length: long_clause(n)))
    generators.append(("random-1m-clauses",
                       lambda: random_3sat(rng, 500000, 1000000)))
    paths = []
    for name, make in generators:
        path = os.path.join(work_dir, name + ".cnf")
        formula = make()  # Always made, so that the seeds stay in step.
        if not os.path.exists(path):
            with open(path, "w") as f:
                write_dimacs(f, *formula)
        paths.append(path)
    return paths


STATUS_LINES = {"s SATISFIABLE": SAT, "s UNSATISFIABLE": UNSAT}


def run(command):
    """Returns the answer (SAT or UNSAT), wall seconds and peak memory in MB
    of a run.

    The answer is the exit code, or for a solver that exits with 0 whatever
    the answer (the z3 binary), its "s" line. The memory comes from
    /usr/bin/time: a child forked from this process would inherit its peak,
    which the generated formulas make large."""
    with tempfile.NamedTemporaryFile("r") as peak, \
            tempfile.TemporaryFile("w+") as output:
        start = time.perf_counter()
        result = subprocess.run(
            ["/usr/bin/time", "-f", "%M", "-o", peak.name] + command,
            stdout=output, stderr=subprocess.PIPE, text=True)
        seconds = time.perf_counter() - start
        megabytes = int(peak.read().split()[-1]) / 1024.0
        answer = result.returncode
        if answer == 0:
            output.seek(0)
            answer = next((STATUS_LINES[line.rstrip("\n")] for line in output
                           if line.rstrip("\n") in STATUS_LINES), 0)
    if answer not in (SAT, UNSAT):
        sys.exit("%s: exit code %d and no answer: %s"
                 % (" ".join(command), result.returncode, result.stderr))
    return answer, seconds, megabytes


def measure(command, repetitions):
    """Runs `command` `repetitions` times, or once if that takes long."""
    runs = [run(command)]
    if runs[0][1] < LONG_SECONDS:
        runs += [run(command) for _ in range(repetitions - 1)]
    answers = {answer for answer, _, _ in runs}
    if len(answers) != 1:
        sys.exit("%s: answers differ between runs" % " ".join(command))
    return (answers.pop(), statistics.median(s for _, s, _ in runs),
            max(m for _, _, m in runs))


def compare(title, ours, peer, paths, repetitions, startup):
    print("== %s against %s (median of %d runs below 5 s, %d cores)"
          % (" ".join(ours("FILE")[1:]), title, repetitions,
             len(os.sched_getaffinity(0))),
          flush=True)
    print("%-18s %8s %8s %7s %7s %8s %8s %6s"
          % ("file", "ours s", "peer s", "ratio", "-start", "ours MB",
             "peer MB", "ratio"))
    worst = worst_net = 0.0
    for path in paths:
        our_answer, our_s, our_mb = measure(ours(path), repetitions)
        peer_answer, peer_s, peer_mb = measure(peer(path), repetitions)
        if our_answer != peer_answer:
            sys.exit("%s: korvi-tool answers %d, %s answers %d"
                     % (path, our_answer, title, peer_answer))
        ratio = our_s / peer_s
        net = max(our_s - startup, 0.0) / peer_s
        marker = " "
        if peer_s >= MEANINGFUL_SECONDS:
            worst = max(worst, ratio)
            worst_net = max(worst_net, net)
            marker = "*"
        print("%-18s %8.3f %8.3f %6.2fx%s %6.2fx %8.0f %8.0f %5.2fx"
              % (os.path.basename(path)[:-4], our_s, peer_s, ratio, marker,
                 net, our_mb, peer_mb, our_mb / peer_mb), flush=True)
    print("largest time ratio where %s takes >= %.0f ms (*): %.2fx, "
          "%.2fx without korvi-tool's start-up\n"
          % (title, MEANINGFUL_SECONDS * 1000, worst, worst_net), flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("korvi_tool")
    parser.add_argument("--repetitions", type=int, default=3)
    parser.add_argument("--work-dir", default="sat-vs-solvers")
    parser.add_argument("--skip-z3", action="store_true")
    args = parser.parse_args()
    os.makedirs(args.work_dir, exist_ok=True)
    paths = instances(args.work_dir)

    tool = args.korvi_tool
    # The start-up of korvi-tool (loading its libraries) on an empty formula,
    # so that the ratios can also be read without it.
    empty = os.path.join(args.work_dir, "empty.cnf")
    with open(empty, "w") as f:
        write_dimacs(f, 1, [[1]])
    startup = measure([tool, "sat", empty], 5)[1]
    print("korvi-tool start-up: %.3f s\n" % startup)

    compare("cadical", lambda p: [tool, "sat", "--solver", "cadical", p],
            lambda p: ["cadical", "-q", p], paths, args.repetitions, startup)
    if not args.skip_z3:
        # Z3 through LLVM's SMT layer is far slower on the largest files;
        # one run of each is enough to see the ratio.
        compare("z3", lambda p: [tool, "sat", "--solver", "z3", p],
                lambda p: ["z3", "-dimacs", p], paths, 1, startup)


if __name__ == "__main__":
    main()
