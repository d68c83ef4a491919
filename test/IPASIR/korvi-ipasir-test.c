/*===- korvi-ipasir-test.c - Checks of libKORVIIPASIR from C ------*- C -*-===*\
|*                                                                            *|
|* Part of the KORVI project, under the Apache License v2.0 with LLVM         *|
|* Exceptions. See LICENSE.TXT for license information.                       *|
|* SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception                    *|
|*                                                                            *|
|*===----------------------------------------------------------------------===*|
|*                                                                            *|
|* `korvi-ipasir-test GROUP` runs one group of checks of the IPASIR library   *|
|* through its C interface and exits with 0 when every check holds; a check   *|
|* that fails is reported with its line, and the exit code is 1. The groups   *|
|* named "misuse-..." break a precondition on purpose, which a build of the   *|
|* library with assertions stops on.                                          *|
|*                                                                            *|
\*===----------------------------------------------------------------------===*/

#include "ipasir.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int failures = 0;

#define EXPECT(condition)                                                      \
  do {                                                                         \
    if (!(condition)) {                                                        \
      fprintf(stderr, "%s:%d: expected %s\n", __FILE__, __LINE__, #condition); \
      ++failures;                                                              \
    }                                                                          \
  } while (0)

/* Adds the clause of the literals before the terminating 0 of `clause`. */
static void addClause(void *solver, const int32_t *clause) {
  for (; *clause; ++clause)
    ipasir_add(solver, *clause);
  ipasir_add(solver, 0);
}

#define CLAUSE(...) ((const int32_t[]){__VA_ARGS__, 0})

/* Adds the pigeonhole formula of `holes` + 1 pigeons in `holes` holes, which
 * is unsatisfiable and hard for CDCL solvers, over the variables from 1 to
 * holes * (holes + 1). With a nonzero `guard` every clause gets the literal
 * -guard, so that the formula binds only while `guard` is assumed. */
static void addPigeonHole(void *solver, int holes, int32_t guard) {
  for (int pigeon = 0; pigeon <= holes; ++pigeon) {
    if (guard)
      ipasir_add(solver, -guard);
    for (int hole = 0; hole < holes; ++hole)
      ipasir_add(solver, pigeon * holes + hole + 1);
    ipasir_add(solver, 0);
  }
  for (int hole = 0; hole < holes; ++hole)
    for (int first = 0; first <= holes; ++first)
      for (int second = first + 1; second <= holes; ++second) {
        if (guard)
          ipasir_add(solver, -guard);
        ipasir_add(solver, -(first * holes + hole + 1));
        ipasir_add(solver, -(second * holes + hole + 1));
        ipasir_add(solver, 0);
      }
}

/* A random 3-SAT formula: `numClauses` clauses of three literals over the
 * variables 1 to `numVariables`, from a fixed linear congruential sequence. */
typedef struct {
  int numClauses;
  int32_t literals[3 * 400];
} RandomFormula;

static void makeRandomFormula(RandomFormula *formula, int numVariables,
                              int numClauses, uint32_t seed) {
  formula->numClauses = numClauses;
  for (int i = 0; i < 3 * numClauses; ++i) {
    seed = seed * 1664525u + 1013904223u;
    int32_t variable = (int32_t)((seed >> 8) % (uint32_t)numVariables) + 1;
    formula->literals[i] = (seed >> 4) & 1 ? variable : -variable;
  }
}

static void checkIncrementalSolves(void) {
  void *solver = ipasir_init();
  EXPECT(solver != NULL);
  EXPECT(ipasir_solve(solver) == 10);
  addClause(solver, CLAUSE(1, 2));
  addClause(solver, CLAUSE(-1, 2));
  addClause(solver, CLAUSE(-2, 3));
  EXPECT(ipasir_solve(solver) == 10);
  EXPECT(ipasir_val(solver, 2) == 2);
  EXPECT(ipasir_val(solver, -3) == 3);
  addClause(solver, CLAUSE(-3));
  EXPECT(ipasir_solve(solver) == 20);
  /* Clauses are permanent. */
  EXPECT(ipasir_solve(solver) == 20);
  ipasir_release(solver);

  /* A chain of implications that grows between solves, each solve under
   * assumptions of its own. */
  solver = ipasir_init();
  for (int32_t end = 2; end <= 40; ++end) {
    addClause(solver, CLAUSE(-(end - 1), end));
    ipasir_assume(solver, 1);
    ipasir_assume(solver, -end);
    EXPECT(ipasir_solve(solver) == 20);
    ipasir_assume(solver, 1);
    EXPECT(ipasir_solve(solver) == 10);
    EXPECT(ipasir_val(solver, end) == end);
  }
  ipasir_release(solver);

  /* A clause still open is not part of a solve and stays open. */
  solver = ipasir_init();
  addClause(solver, CLAUSE(-1));
  ipasir_add(solver, 1);
  EXPECT(ipasir_solve(solver) == 10);
  EXPECT(ipasir_val(solver, 1) == -1);
  ipasir_add(solver, 0);
  EXPECT(ipasir_solve(solver) == 20);
  ipasir_release(solver);

  /* The empty clause makes every later solve unsatisfiable. */
  solver = ipasir_init();
  ipasir_add(solver, 0);
  EXPECT(ipasir_solve(solver) == 20);
  addClause(solver, CLAUSE(1));
  EXPECT(ipasir_solve(solver) == 20);
  ipasir_release(solver);

  /* Solvers are independent: one's solve leaves the other's model alone. */
  void *first = ipasir_init();
  void *second = ipasir_init();
  addClause(first, CLAUSE(1));
  addClause(second, CLAUSE(-1));
  EXPECT(ipasir_solve(first) == 10);
  EXPECT(ipasir_solve(second) == 10);
  EXPECT(ipasir_val(first, 1) == 1);
  EXPECT(ipasir_val(second, 1) == -1);
  addClause(second, CLAUSE(1));
  EXPECT(ipasir_solve(second) == 20);
  EXPECT(ipasir_val(first, 1) == 1);
  ipasir_release(first);
  ipasir_release(second);
}

static void checkAssumptions(void) {
  void *solver = ipasir_init();
  addClause(solver, CLAUSE(1, 2));
  ipasir_assume(solver, -1);
  ipasir_assume(solver, -2);
  EXPECT(ipasir_solve(solver) == 20);
  /* The assumptions were for that solve only. */
  EXPECT(ipasir_solve(solver) == 10);
  ipasir_assume(solver, -1);
  EXPECT(ipasir_solve(solver) == 10);
  EXPECT(ipasir_val(solver, 1) == -1);
  EXPECT(ipasir_val(solver, 2) == 2);
  /* An assumption holds for the next solve even with a clause added after
   * it. */
  ipasir_assume(solver, -1);
  addClause(solver, CLAUSE(-2));
  EXPECT(ipasir_solve(solver) == 20);
  EXPECT(ipasir_solve(solver) == 10);
  EXPECT(ipasir_val(solver, 1) == 1);
  /* Assumptions on variables that no clause mentions. */
  ipasir_assume(solver, 7);
  ipasir_assume(solver, -8);
  EXPECT(ipasir_solve(solver) == 10);
  EXPECT(ipasir_val(solver, 7) == 7);
  EXPECT(ipasir_val(solver, 8) == -8);
  ipasir_release(solver);
}

static void checkValues(void) {
  /* Every answer of ipasir_val agrees with one model: each clause has a
   * literal that ipasir_val calls true, and a literal and its negation get
   * the same answer, the one of the two that is true. */
  static RandomFormula formula;
  makeRandomFormula(&formula, 80, 240, 7);
  void *solver = ipasir_init();
  for (int i = 0; i < formula.numClauses; ++i)
    addClause(solver,
              CLAUSE(formula.literals[3 * i], formula.literals[3 * i + 1],
                     formula.literals[3 * i + 2]));
  EXPECT(ipasir_solve(solver) == 10);
  for (int i = 0; i < formula.numClauses; ++i) {
    int satisfied = 0;
    for (int j = 0; j < 3; ++j) {
      int32_t literal = formula.literals[3 * i + j];
      satisfied |= ipasir_val(solver, literal) == literal;
    }
    EXPECT(satisfied);
  }
  for (int32_t variable = 1; variable <= 80; ++variable) {
    int32_t value = ipasir_val(solver, variable);
    EXPECT(value == variable || value == -variable);
    EXPECT(ipasir_val(solver, -variable) == value);
  }
  ipasir_release(solver);

  /* A variable between the used ones has some value; variables above the
   * largest that the solve saw, including one that only a clause still open
   * mentions, are false. */
  solver = ipasir_init();
  addClause(solver, CLAUSE(1, 5));
  ipasir_add(solver, 9);
  EXPECT(ipasir_solve(solver) == 10);
  int32_t value = ipasir_val(solver, 3);
  EXPECT(value == 3 || value == -3);
  EXPECT(ipasir_val(solver, -3) == value);
  EXPECT(ipasir_val(solver, 9) == -9);
  EXPECT(ipasir_val(solver, -9) == -9);
  EXPECT(ipasir_val(solver, 1000000) == -1000000);
  EXPECT(ipasir_val(solver, -1000000) == -1000000);
  EXPECT(ipasir_val(solver, INT32_MAX) == -INT32_MAX);
  ipasir_release(solver);
}

/* Returns whether the formula of `solver` is unsatisfiable under the
 * assumptions of `assumptions` (`count` of them) that ipasir_failed reports
 * as failed, which must be at least one. Call it in the state UNSAT. */
static int failedAssumptionsAreACore(void *solver, const int32_t *assumptions,
                                     int count) {
  int32_t core[512];
  int coreSize = 0;
  for (int i = 0; i < count; ++i)
    if (ipasir_failed(solver, assumptions[i]))
      core[coreSize++] = assumptions[i];
  for (int i = 0; i < coreSize; ++i)
    ipasir_assume(solver, core[i]);
  return coreSize > 0 && ipasir_solve(solver) == 20;
}

static void checkFailedAssumptions(void) {
  void *solver = ipasir_init();
  addClause(solver, CLAUSE(-1, -2));
  addClause(solver, CLAUSE(-3, 4));
  const int32_t assumptions[] = {1, 2, 3, 5};
  for (int i = 0; i < 4; ++i)
    ipasir_assume(solver, assumptions[i]);
  EXPECT(ipasir_solve(solver) == 20);
  EXPECT(ipasir_failed(solver, 1) && ipasir_failed(solver, 2));
  EXPECT(failedAssumptionsAreACore(solver, assumptions, 4));

  /* Contradicting assumptions: only both together fail. */
  const int32_t opposite[] = {6, -6};
  ipasir_assume(solver, 6);
  ipasir_assume(solver, -6);
  EXPECT(ipasir_solve(solver) == 20);
  EXPECT(ipasir_failed(solver, 6) && ipasir_failed(solver, -6));
  EXPECT(failedAssumptionsAreACore(solver, opposite, 2));
  ipasir_release(solver);

  /* The core of an unsatisfiable random formula whose clauses are switched on
   * by assumed selector variables: its clauses alone, in a solver of their
   * own, are unsatisfiable. */
  static RandomFormula formula;
  enum { kVariables = 30, kClauses = 200 };
  makeRandomFormula(&formula, kVariables, kClauses, 11);
  int32_t selectors[kClauses];
  solver = ipasir_init();
  for (int i = 0; i < kClauses; ++i) {
    selectors[i] = kVariables + 1 + i;
    addClause(solver,
              CLAUSE(-selectors[i], formula.literals[3 * i],
                     formula.literals[3 * i + 1], formula.literals[3 * i + 2]));
    ipasir_assume(solver, selectors[i]);
  }
  EXPECT(ipasir_solve(solver) == 20);
  void *coreSolver = ipasir_init();
  for (int i = 0; i < kClauses; ++i)
    if (ipasir_failed(solver, selectors[i]))
      addClause(coreSolver,
                CLAUSE(formula.literals[3 * i], formula.literals[3 * i + 1],
                       formula.literals[3 * i + 2]));
  EXPECT(ipasir_solve(coreSolver) == 20);
  ipasir_release(coreSolver);
  ipasir_release(solver);
}

/* CaDiCaL reports the failed assumptions it used, not all of them. */
static void checkSmallCores(void) {
  void *solver = ipasir_init();
  addClause(solver, CLAUSE(-1, -2));
  addClause(solver, CLAUSE(-3, 4));
  ipasir_assume(solver, 1);
  ipasir_assume(solver, 2);
  ipasir_assume(solver, 3);
  ipasir_assume(solver, 5);
  EXPECT(ipasir_solve(solver) == 20);
  EXPECT(ipasir_failed(solver, 1) && ipasir_failed(solver, 2));
  EXPECT(!ipasir_failed(solver, 3) && !ipasir_failed(solver, 5));
  ipasir_release(solver);

  /* A formula unsatisfiable without its assumptions fails none of them. */
  solver = ipasir_init();
  addClause(solver, CLAUSE(1));
  addClause(solver, CLAUSE(-1));
  ipasir_assume(solver, 2);
  EXPECT(ipasir_solve(solver) == 20);
  EXPECT(!ipasir_failed(solver, 2));
  ipasir_release(solver);
}

typedef struct {
  int calls;
  int stopAt;
} TerminationRequest;

/* Asks to stop on the `stopAt`-th call. */
static int stopOnCall(void *data) {
  TerminationRequest *request = (TerminationRequest *)data;
  return ++request->calls >= request->stopAt;
}

static void checkTermination(void) {
  enum { kHoles = 12, kGuard = kHoles * (kHoles + 1) + 1 };
  void *solver = ipasir_init();
  addPigeonHole(solver, kHoles, kGuard);
  TerminationRequest request = {0, 1};
  ipasir_set_terminate(solver, &request, stopOnCall);
  ipasir_assume(solver, kGuard);
  EXPECT(ipasir_solve(solver) == 0);
  EXPECT(request.calls >= 1);
  /* Asked later, the solver keeps searching until then. */
  request.calls = 0;
  request.stopAt = 100;
  ipasir_assume(solver, kGuard);
  EXPECT(ipasir_solve(solver) == 0);
  EXPECT(request.calls >= 100);
  /* Without the callback and the guard, the formula is satisfiable. */
  ipasir_set_terminate(solver, NULL, NULL);
  EXPECT(ipasir_solve(solver) == 10);
  EXPECT(ipasir_val(solver, kGuard) == -kGuard);
  ipasir_release(solver);

  /* A callback that never asks to stop changes no answer. */
  solver = ipasir_init();
  addPigeonHole(solver, 4, 0);
  request.calls = 0;
  request.stopAt = 0x7fffffff;
  ipasir_set_terminate(solver, &request, stopOnCall);
  EXPECT(ipasir_solve(solver) == 20);
  ipasir_release(solver);
}

typedef struct {
  int maxLength;
  int count;
  int tooLong;
  /* The first clauses learnt, each with its terminating 0. */
  int32_t literals[4096];
  int used;
} LearntClauses;

static void collectClause(void *data, int32_t *clause) {
  LearntClauses *learnt = (LearntClauses *)data;
  ++learnt->count;
  int length = 0;
  while (clause[length])
    ++length;
  if (length > learnt->maxLength)
    ++learnt->tooLong;
  if (learnt->used + length + 1 <=
      (int)(sizeof(learnt->literals) / sizeof(learnt->literals[0]))) {
    memcpy(learnt->literals + learnt->used, clause,
           (size_t)(length + 1) * sizeof(int32_t));
    learnt->used += length + 1;
  }
  /* The buffer is the callback's to change. */
  memset(clause, 0xff, (size_t)length * sizeof(int32_t));
}

static void checkLearntClauses(void) {
  enum { kHoles = 6, kGuard = kHoles * (kHoles + 1) + 1 };
  static LearntClauses learnt;
  learnt.maxLength = 4;
  void *solver = ipasir_init();
  addPigeonHole(solver, kHoles, kGuard);
  ipasir_set_learn(solver, &learnt, learnt.maxLength, collectClause);
  ipasir_assume(solver, kGuard);
  EXPECT(ipasir_solve(solver) == 20);
  ipasir_release(solver);
  EXPECT(learnt.count > 0);
  EXPECT(learnt.tooLong == 0);

  /* Each clause follows from the formula: the formula is unsatisfiable under
   * the negation of its literals. */
  void *checker = ipasir_init();
  addPigeonHole(checker, kHoles, kGuard);
  for (int at = 0; at < learnt.used; ++at) {
    int start = at;
    for (; learnt.literals[at]; ++at)
      ipasir_assume(checker, -learnt.literals[at]);
    EXPECT(start < at);
    EXPECT(ipasir_solve(checker) == 20);
  }
  ipasir_release(checker);

  /* A null callback removes the earlier one. */
  learnt.count = 0;
  solver = ipasir_init();
  addPigeonHole(solver, kHoles, kGuard);
  ipasir_set_learn(solver, &learnt, learnt.maxLength, collectClause);
  ipasir_set_learn(solver, NULL, 0, NULL);
  ipasir_assume(solver, kGuard);
  EXPECT(ipasir_solve(solver) == 20);
  EXPECT(learnt.count == 0);
  ipasir_release(solver);
}

/* The reference declaration of ipasir_signature has unspecified parameters,
 * and applications pass their solver. */
#if defined(__clang__) && __clang_major__ >= 15
#pragma clang diagnostic ignored "-Wdeprecated-non-prototype"
#endif
static void checkSignature(void) {
  const char *signature = ipasir_signature();
  puts(signature);
  void *solver = ipasir_init();
  EXPECT(strcmp(ipasir_signature(solver), signature) == 0);
  ipasir_release(solver);
}

/* Reenters the solver from its termination callback. */
static int addFromCallback(void *solver) {
  ipasir_add(solver, 1);
  return 1;
}

/* Breaks the precondition that `what` names ("misuse-..."); returns 0 if it
 * names none. */
static int misuse(const char *what) {
  if (strncmp(what, "misuse-", 7) != 0)
    return 0;
  void *solver = ipasir_init();
  if (strcmp(what, "misuse-val") == 0) {
    addClause(solver, CLAUSE(1));
    EXPECT(ipasir_solve(solver) == 10);
    ipasir_add(solver, 2);
    ipasir_val(solver, 1);
  } else if (strcmp(what, "misuse-failed") == 0) {
    ipasir_assume(solver, 1);
    EXPECT(ipasir_solve(solver) == 10);
    ipasir_failed(solver, 1);
  } else if (strcmp(what, "misuse-assume") == 0) {
    ipasir_assume(solver, 0);
  } else if (strcmp(what, "misuse-reentry") == 0) {
    addPigeonHole(solver, 6, 0);
    ipasir_set_terminate(solver, solver, addFromCallback);
    ipasir_solve(solver);
  } else {
    ipasir_release(solver);
    return 0;
  }
  ipasir_release(solver);
  return 1;
}

int main(int argc, char **argv) {
  static const struct {
    const char *name;
    void (*run)(void);
  } kGroups[] = {
      {"incremental", checkIncrementalSolves},
      {"assumptions", checkAssumptions},
      {"val", checkValues},
      {"failed", checkFailedAssumptions},
      {"small-cores", checkSmallCores},
      {"terminate", checkTermination},
      {"learn", checkLearntClauses},
      {"signature", checkSignature},
  };
  if (argc != 2) {
    fprintf(stderr, "usage: korvi-ipasir-test GROUP\n");
    return 2;
  }
  int found = misuse(argv[1]);
  for (size_t i = 0; i < sizeof(kGroups) / sizeof(kGroups[0]); ++i)
    if (strcmp(argv[1], kGroups[i].name) == 0) {
      kGroups[i].run();
      found = 1;
    }
  if (!found) {
    fprintf(stderr, "korvi-ipasir-test: no group '%s'\n", argv[1]);
    return 2;
  }
  return failures ? 1 : 0;
}
