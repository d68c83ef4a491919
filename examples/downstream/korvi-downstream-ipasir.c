/*===- korvi-downstream-ipasir.c - An IPASIR application ----------*- C -*-===*\
|*                                                                            *|
|* Part of the KORVI project, under the Apache License v2.0 with LLVM         *|
|* Exceptions. See LICENSE.TXT for license information.                       *|
|* SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception                    *|
|*                                                                            *|
|*===----------------------------------------------------------------------===*|
|*                                                                            *|
|* A C program written against the IPASIR interface alone, as it would be     *|
|* for any incremental SAT solver: it includes "ipasir.h", calls the ten      *|
|* IPASIR functions and nothing else, and so builds against libKORVIIPASIR    *|
|* with -I, -L and -lKORVIIPASIR (or through the KORVI::KORVIIPASIR target).  *|
|* It finds the one assignment of a small formula that an assumption rules    *|
|* out, and exits with 0 when the solver answers as it should.                *|
|*                                                                            *|
\*===----------------------------------------------------------------------===*/

#include "ipasir.h"

#include <stdio.h>

static int neverStop(void *data) {
  (void)data;
  return 0;
}

static void countClause(void *data, int32_t *clause) {
  (void)clause;
  ++*(int *)data;
}

int main(void) {
  printf("%s\n", ipasir_signature());
  void *solver = ipasir_init();
  if (!solver)
    return 1;
  int learnt = 0;
  ipasir_set_terminate(solver, NULL, neverStop);
  ipasir_set_learn(solver, &learnt, 2, countClause);

  /* (1 | 2) & (-1 | 2) & (-2 | 3): 2 and 3 hold in every model. */
  static const int32_t clauses[] = {1, 2, 0, -1, 2, 0, -2, 3, 0};
  for (size_t i = 0; i < sizeof(clauses) / sizeof(clauses[0]); ++i)
    ipasir_add(solver, clauses[i]);
  ipasir_assume(solver, -3);
  ipasir_assume(solver, 1);
  int ok = ipasir_solve(solver) == 20 && ipasir_failed(solver, -3);
  ok = ok && ipasir_solve(solver) == 10 && ipasir_val(solver, 2) == 2 &&
       ipasir_val(solver, 3) == 3;
  ipasir_release(solver);
  if (!ok) {
    fprintf(stderr, "the IPASIR solver gave a wrong answer\n");
    return 1;
  }
  return 0;
}
