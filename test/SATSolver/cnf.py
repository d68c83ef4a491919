# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
"""Generators of CNF formulas, shared by the SAT tests and benchmarks.

Usage: cnf.py PIGEONS HOLES

prints the DIMACS formula of PIGEONS pigeons in HOLES holes.
"""

import sys


def random_3sat(rng, num_vars, num_clauses):
    """Returns clauses of three distinct variables with random signs."""
    clauses = []
    for _ in range(num_clauses):
        chosen = rng.sample(range(1, num_vars + 1), 3)
        clauses.append([v if rng.random() < 0.5 else -v for v in chosen])
    return num_vars, clauses


def pigeonhole(pigeons, holes):
    """Returns the variable count and the clauses of the formula; pigeon p
    sits in hole h when variable p * holes + h + 1 is true."""
    var = lambda p, h: p * holes + h + 1
    clauses = [[var(p, h) for h in range(holes)] for p in range(pigeons)]
    for h in range(holes):
        for p in range(pigeons):
            for q in range(p + 1, pigeons):
                clauses.append([-var(p, h), -var(q, h)])
    return pigeons * holes, clauses


def write_dimacs(out, num_vars, clauses, comment=None):
    """Writes the formula in DIMACS form to the stream `out`."""
    if comment:
        out.write("c %s\n" % comment)
    out.write("p cnf %d %d\n" % (num_vars, len(clauses)))
    for clause in clauses:
        out.write(" ".join(map(str, clause)) + " 0\n")


def main():
    write_dimacs(sys.stdout, *pigeonhole(*map(int, sys.argv[1:3])))


if __name__ == "__main__":
    main()
