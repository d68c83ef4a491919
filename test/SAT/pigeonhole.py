"""Prints the DIMACS CNF formula of PIGEONS pigeons in HOLES holes.

Usage: pigeonhole.py PIGEONS HOLES

Pigeon p sits in hole h when variable p * HOLES + h + 1 is true.
"""

import sys


def pigeonhole(pigeons, holes):
    """Returns the variable count and the clauses of the formula."""
    var = lambda p, h: p * holes + h + 1
    clauses = [[var(p, h) for h in range(holes)] for p in range(pigeons)]
    for h in range(holes):
        for p in range(pigeons):
            for q in range(p + 1, pigeons):
                clauses.append([-var(p, h), -var(q, h)])
    return pigeons * holes, clauses


def main():
    num_vars, clauses = pigeonhole(*map(int, sys.argv[1:3]))
    print("p cnf %d %d" % (num_vars, len(clauses)))
    for clause in clauses:
        print(" ".join(map(str, clause)) + " 0")


if __name__ == "__main__":
    main()
