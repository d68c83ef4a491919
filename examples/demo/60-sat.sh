#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
# DIMACS CNF through the library's incremental SAT solvers, CaDiCaL (the
# default where it is built in) and Z3: answers in the SAT competition's form
# (exit code 10 satisfiable, 20 unsatisfiable, 0 unknown), assumptions for one
# run with the failed ones listed, incremental CNF, conflict and time limits,
# compressed input, and a malformed file reported with its position.
set -euo pipefail

run() {
  local status=0
  "$@" 2>&1 || status=$?
  echo "(exit code $status)"
}

echo "== korvi-tool sat: who comes to the meeting"
run "$KORVI_TOOL" sat "$EXAMPLES/sat/meeting.cnf"

echo "== the same with Z3, which may find another model"
run "$KORVI_TOOL" sat "$EXAMPLES/sat/meeting.cnf" --solver z3

echo "== the same, assuming Alice and Bob both come: the failed assumptions"
run "$KORVI_TOOL" sat "$EXAMPLES/sat/meeting.cnf" --assume 1,2

echo "== incremental CNF: one answer for each 'a' line"
run "$KORVI_TOOL" sat "$EXAMPLES/sat/meeting.icnf"

echo "== gzip input, recognised by its content, without the model"
gzip -c "$EXAMPLES/sat/meeting.cnf" | run "$KORVI_TOOL" sat - -n

echo "== three pigeons in two holes"
run "$KORVI_TOOL" sat "$EXAMPLES/sat/pigeonhole-3-2.cnf"

echo "== the same with no conflict allowed: unknown (Z3 would ignore the limit)"
run "$KORVI_TOOL" sat "$EXAMPLES/sat/pigeonhole-3-2.cnf" --conflicts 0

echo "== a time limit of 0.1 s on ten pigeons in nine holes: unknown"
python3 - <<'PIGEONS' | run "$KORVI_TOOL" sat - --time-limit 0.1
pigeons, holes = 10, 9
clauses = [[p * holes + h + 1 for h in range(holes)] for p in range(pigeons)]
clauses += [[-(p * holes + h + 1), -(q * holes + h + 1)]
            for h in range(holes) for p in range(pigeons)
            for q in range(p + 1, pigeons)]
print(f"p cnf {pigeons * holes} {len(clauses)}")
for clause in clauses:
    print(*clause, 0)
PIGEONS

echo "== a literal beyond the declared variables"
printf 'p cnf 2 1\n1 3 0\n' | run "$KORVI_TOOL" sat -
