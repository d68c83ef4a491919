/*===- ipasir.h - The IPASIR interface of incremental SAT solvers -*- C -*-===*\
|*                                                                            *|
|* Part of the KORVI project, under the Apache License v2.0 with LLVM         *|
|* Exceptions. See LICENSE.TXT for license information.                       *|
|* SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception                    *|
|*                                                                            *|
|*===----------------------------------------------------------------------===*|
|*                                                                            *|
|* The ten functions of the IPASIR interface, with which applications drive   *|
|* an incremental SAT solver from C, as libKORVIIPASIR implements them over   *|
|* the best solver backend of the KORVI support library (CaDiCaL where it is  *|
|* built in, Z3 otherwise). The declarations are those of the IPASIR          *|
|* reference header, so an IPASIR application builds against this library     *|
|* unchanged: compile with -I<prefix>/include/korvi/ipasir and link with      *|
|* -L<prefix>/lib -lKORVIIPASIR.                                              *|
|*                                                                            *|
|* Literals follow the DIMACS convention: variables are positive integers     *|
|* numbered from 1, and a literal is v or -v. Every literal argument lies in  *|
|* (INT32_MIN, INT32_MAX], so that it can be negated.                         *|
|*                                                                            *|
|* A solver is in one of three states:                                        *|
|*   INPUT  after ipasir_init, ipasir_add, ipasir_assume, and after a solve   *|
|*          that answered 0;                                                  *|
|*   SAT    after a solve that answered 10;                                   *|
|*   UNSAT  after a solve that answered 20.                                   *|
|* Each function says which states it requires. Calls outside them are        *|
|* faults of the application; a build of the library with assertions          *|
|* (KORVI_ENABLE_ASSERTIONS) stops on those it can check cheaply: the state,  *|
|* zero and INT32_MIN literals, and calls from a callback into its solver.    *|
|*                                                                            *|
|* Different solvers are independent and may be used from different           *|
|* threads; one solver is used by one thread at a time.                       *|
|*                                                                            *|
\*===----------------------------------------------------------------------===*/

#ifndef KORVI_IPASIR_IPASIR_H
#define KORVI_IPASIR_IPASIR_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Returns the name of the library, its version and the solver backend that
 * ipasir_init uses, such as "KORVI IPASIR 1.151.0 (CaDiCaL 1.5.3)". The text
 * is static and stays valid for the life of the program. The parameters are
 * unspecified, as in the reference header: applications may call it with or
 * without a solver, which it ignores. Required state: none. */
const char *ipasir_signature();

/* Creates a solver with no clauses and returns it; it is released with
 * ipasir_release. Required state: none. State after: INPUT. */
void *ipasir_init();

/* Releases `solver` and everything it owns; the pointer is invalid after the
 * call. Required state: INPUT, SAT or UNSAT, and no solve running. */
void ipasir_release(void *solver);

/* Adds `lit_or_zero` to the clause under construction, or with 0 adds that
 * clause to the formula for good; 0 with no literals before it adds the empty
 * clause, after which every solve answers 20. A clause still open when
 * ipasir_solve is called is not part of that solve and stays open.
 * Required state: INPUT, SAT or UNSAT. State after: INPUT. */
void ipasir_add(void *solver, int32_t lit_or_zero);

/* Adds the assumption `lit` (not 0) for the next ipasir_solve only: that solve
 * looks for a model in which every assumption is true, and then forgets them.
 * Required state: INPUT, SAT or UNSAT. State after: INPUT. */
void ipasir_assume(void *solver, int32_t lit);

/* Solves the formula under the assumptions collected since the last solve.
 * Returns 10 if it is satisfiable (state SAT), 20 if it is not (state UNSAT),
 * and 0 if the search was stopped by the termination callback (state INPUT).
 * Must not be called from a callback of `solver`.
 * Required state: INPUT, SAT or UNSAT. State after: INPUT, SAT or UNSAT. */
int ipasir_solve(void *solver);

/* Returns `lit` if it is true in the model of the last solve and `-lit` if it
 * is false, that is, whichever of the two literals of its variable is true;
 * never 0. Variables that the model leaves open count as false, among them
 * every variable above the largest that the solve saw, so that any assignment
 * that agrees with all the answers is a model of the formula under the
 * assumptions. `lit` is not 0. Required state: SAT. State after: SAT. */
int32_t ipasir_val(void *solver, int32_t lit);

/* Returns 1 if the assumption `lit` of the last solve was used to prove that
 * the formula is unsatisfiable under its assumptions, and 0 if not. The
 * formula is unsatisfiable under the failed assumptions alone. With the Z3
 * backend every assumption of the last solve counts as failed (a valid core,
 * not a small one). `lit` is one of the last solve's assumptions; for other
 * literals the answer means nothing. Required state: UNSAT. State after:
 * UNSAT. */
int ipasir_failed(void *solver, int32_t lit);

/* Sets the termination callback of `solver`, replacing any earlier one; a
 * null `terminate` removes it. During every later solve the solver calls
 * `terminate(data)` regularly, from the thread that called ipasir_solve, and
 * stops the solve soon after it returns nonzero: that solve answers 0. The
 * callback must not call the IPASIR functions of `solver`. With the Z3
 * backend the callback is never called: its search cannot be interrupted, and
 * every solve runs to its end. Required state: INPUT, SAT or UNSAT. State
 * after: unchanged. */
void ipasir_set_terminate(void *solver, void *data,
                          int (*terminate)(void *data));

/* Sets the learnt-clause callback of `solver`, replacing any earlier one; a
 * null `learn` removes it. During every later solve the solver calls
 * `learn(data, clause)`, from the thread that called ipasir_solve, for each
 * clause it learns that has at most `max_length` literals; `clause` points to
 * its literals followed by 0, in a buffer that the callback may change and
 * that is valid only during the call. Every such clause follows from the
 * formula. The callback must not call the IPASIR functions of `solver`. With
 * the Z3 backend the callback is never called, as Z3 does not
 * report what it learns. Required state: INPUT, SAT or UNSAT. State after:
 * unchanged. */
void ipasir_set_learn(void *solver, void *data, int max_length,
                      void (*learn)(void *data, int32_t *clause));

#ifdef __cplusplus
}
#endif

#endif /* KORVI_IPASIR_IPASIR_H */
