/*===- ipasir-workloads.c - An IPASIR application to time ---------*- C -*-===*\
|*                                                                            *|
|* Part of the KORVI project, under the Apache License v2.0 with LLVM         *|
|* Exceptions. See LICENSE.TXT for license information.                       *|
|* SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception                    *|
|*                                                                            *|
|*===----------------------------------------------------------------------===*|
|*                                                                            *|
|* Incremental SAT workloads written against the ten IPASIR functions only,   *|
|* so that one source builds against any IPASIR library; bench/ipasir-vs-     *|
|* ccadical.py builds it against libKORVIIPASIR and against a bare glue over  *|
|* CaDiCaL's C API and runs both on the same inputs. Each run makes its       *|
|* formula from a fixed pseudo-random sequence and prints one line:           *|
|*                                                                            *|
|*   WORKLOAD answer=A solves=N ms=T [more fields] cpu_ms=C                   *|
|*                                                                            *|
|* where A sums up the answers (equal for two correct libraries), T is the    *|
|* wall-clock time from ipasir_init to ipasir_release and C the processor     *|
|* time from there to the end. The workloads:                                 *|
|*                                                                            *|
|*   load VARS CLAUSES SEED       add a large random 3-SAT formula below      *|
|*                                the threshold and solve it once; also       *|
|*                                prints the time until the last ipasir_add   *|
|*   bmc BITS DEPTH SEED          a bounded unrolling of a random circuit     *|
|*                                with registers, adding each step's          *|
|*                                clauses between solves and solving whether  *|
|*                                a state is reachable at that depth          *|
|*   backbone BITS DEPTH SEED     the literals true in every model of that    *|
|*                                circuit's unrolling, by one solve per       *|
|*                                candidate under its negation                *|
|*   core VARS CLAUSES SEED       unsatisfiable cores of a random formula     *|
|*                                with a selector assumption per clause,      *|
|*                                shrunk by solving under the last core;      *|
|*                                also prints the time spent in               *|
|*                                ipasir_failed and in ipasir_solve           *|
|*   terminate HOLES MS REPEATS   a pigeonhole formula that the termination   *|
|*                                callback stops MS milliseconds into each    *|
|*                                solve; prints the largest and the median    *|
|*                                time from the callback's first nonzero      *|
|*                                answer to the return of ipasir_solve        *|
|*   terminate-random VARS MS REPEATS  the same on random 3-SAT at the        *|
|*                                threshold, where simplification runs too    *|
|*                                                                            *|
\*===----------------------------------------------------------------------===*/

#define _POSIX_C_SOURCE 199309L

#include "ipasir.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double nowMilliseconds(void) {
  struct timespec time;
  clock_gettime(CLOCK_MONOTONIC, &time);
  return (double)time.tv_sec * 1e3 + (double)time.tv_nsec / 1e6;
}

static double processMilliseconds(void) {
  struct timespec time;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
  return (double)time.tv_sec * 1e3 + (double)time.tv_nsec / 1e6;
}

/* The processor time at the start of the workload. */
static double processStart;

/* Starts the clocks of a workload; returns the wall-clock time. */
static double startClocks(void) {
  processStart = processMilliseconds();
  return nowMilliseconds();
}

static uint32_t randomState;

static uint32_t nextRandom(void) {
  randomState = randomState * 1664525u + 1013904223u;
  return randomState >> 8;
}

static void *checkedMalloc(size_t size) {
  void *memory = malloc(size);
  if (!memory) {
    fprintf(stderr, "out of memory\n");
    exit(1);
  }
  return memory;
}

static int32_t randomLiteral(int numVariables) {
  int32_t variable = (int32_t)(nextRandom() % (uint32_t)numVariables) + 1;
  return nextRandom() & 1 ? variable : -variable;
}

/* `count` clauses of three literals over the variables 1 to `numVariables`. */
static int32_t *makeRandom3SAT(int numVariables, int count) {
  int32_t *literals = checkedMalloc(sizeof(int32_t) * 3 * (size_t)count);
  for (int i = 0; i < 3 * count; ++i)
    literals[i] = randomLiteral(numVariables);
  return literals;
}

static void addClauses3(void *solver, const int32_t *literals, int count) {
  for (int i = 0; i < count; ++i) {
    ipasir_add(solver, literals[3 * i]);
    ipasir_add(solver, literals[3 * i + 1]);
    ipasir_add(solver, literals[3 * i + 2]);
    ipasir_add(solver, 0);
  }
}

static void runLoad(int numVariables, int numClauses) {
  int32_t *literals = makeRandom3SAT(numVariables, numClauses);
  double start = startClocks();
  void *solver = ipasir_init();
  addClauses3(solver, literals, numClauses);
  double added = nowMilliseconds();
  int answer = ipasir_solve(solver);
  ipasir_release(solver);
  printf("load answer=%d solves=1 ms=%.3f add_ms=%.3f", answer,
         nowMilliseconds() - start, added - start);
  free(literals);
}

/* Adds the clauses of out <-> (a AND b), out <-> (a OR b) or
 * out <-> (a XOR b), for `kind` 0, 1 or 2. */
static void addGate(void *solver, int kind, int32_t out, int32_t a, int32_t b) {
  static const int32_t andGate[] = {-1, 2, 0, -1, 3, 0, 1, -2, -3, 0};
  static const int32_t orGate[] = {1, -2, 0, 1, -3, 0, -1, 2, 3, 0};
  static const int32_t xorGate[] = {-1, 2,  3, 0, -1, -2, -3, 0,
                                    1,  -2, 3, 0, 1,  2,  -3, 0};
  const int32_t *pattern = kind == 0 ? andGate : kind == 1 ? orGate : xorGate;
  size_t length = kind == 2 ? sizeof(xorGate) / sizeof(xorGate[0]) : 10;
  int32_t variables[4] = {0, out, a, b};
  for (size_t i = 0; i < length; ++i) {
    int32_t p = pattern[i];
    ipasir_add(solver, p == 0 ? 0 : p > 0 ? variables[p] : -variables[-p]);
  }
}

/* A random sequential circuit: each register's next value is a gate over two
 * of the current registers and inputs (`bits` registers, then `bits` / 2
 * inputs), from the state with every register false. Step k of its unrolling
 * has the registers at k * stride + 1 .. and its inputs after them; the
 * variable k * stride + stride is free for the step's own use. */
typedef struct {
  int bits, sources, stride;
  int *gateKind, *left, *right;
} Circuit;

static Circuit makeCircuit(int bits) {
  Circuit circuit;
  circuit.bits = bits;
  circuit.sources = bits + bits / 2;
  circuit.stride = circuit.sources + 1;
  circuit.gateKind = checkedMalloc(sizeof(int) * (size_t)bits);
  circuit.left = checkedMalloc(sizeof(int) * (size_t)bits);
  circuit.right = checkedMalloc(sizeof(int) * (size_t)bits);
  for (int r = 0; r < bits; ++r) {
    circuit.gateKind[r] = (int)(nextRandom() % 3);
    circuit.left[r] = (int)(nextRandom() % (uint32_t)circuit.sources);
    circuit.right[r] = (int)(nextRandom() % (uint32_t)circuit.sources);
  }
  return circuit;
}

static void freeCircuit(Circuit *circuit) {
  free(circuit->gateKind);
  free(circuit->left);
  free(circuit->right);
}

/* Adds the clauses of step `k`: the initial state, or the transition from
 * step k - 1. */
static void addStep(void *solver, const Circuit *circuit, int k) {
  int32_t base = k * circuit->stride;
  if (k == 0) {
    for (int r = 0; r < circuit->bits; ++r) {
      ipasir_add(solver, -(r + 1));
      ipasir_add(solver, 0);
    }
    return;
  }
  int32_t previous = base - circuit->stride;
  for (int r = 0; r < circuit->bits; ++r)
    addGate(solver, circuit->gateKind[r], base + r + 1,
            previous + circuit->left[r] + 1, previous + circuit->right[r] + 1);
}

/* Whether some input sequence drives the first `target` registers true at
 * once, at each depth up to `depth`. */
static void runBoundedUnrolling(int bits, int depth) {
  Circuit circuit = makeCircuit(bits);
  int target = bits < 24 ? bits / 2 : 12;
  double start = startClocks();
  void *solver = ipasir_init();
  int solves = 0;
  long answer = 0;
  for (int k = 0; k <= depth; ++k) {
    addStep(solver, &circuit, k);
    /* `reached` implies each target register of step k. */
    int32_t base = k * circuit.stride;
    int32_t reached = base + circuit.stride;
    for (int r = 0; r < target; ++r) {
      ipasir_add(solver, -reached);
      ipasir_add(solver, base + r + 1);
      ipasir_add(solver, 0);
    }
    ipasir_assume(solver, reached);
    ++solves;
    if (ipasir_solve(solver) == 10)
      answer += k + 1;
  }
  ipasir_release(solver);
  printf("bmc answer=%ld solves=%d ms=%.3f", answer, solves,
         nowMilliseconds() - start);
  freeCircuit(&circuit);
}

/* The registers and inputs of the circuit's unrolling to `depth` that have
 * the same value in every run: one solve per candidate, under the candidate's
 * negation. Inputs that feed no gate are left out, as the model says nothing
 * about them. */
static void runBackbone(int bits, int depth) {
  Circuit circuit = makeCircuit(bits);
  /* Up to the registers of the last step, whose inputs feed nothing. */
  int numVariables = depth * circuit.stride + bits;
  int *feedsAGate = calloc((size_t)circuit.sources, sizeof(int));
  for (int r = 0; r < bits; ++r)
    feedsAGate[circuit.left[r]] = feedsAGate[circuit.right[r]] = 1;
  /* candidate[v]: the literal of v true in every model found so far, or 0. */
  int32_t *candidate =
      checkedMalloc(sizeof(int32_t) * (size_t)(numVariables + 1));
  double start = startClocks();
  void *solver = ipasir_init();
  for (int k = 0; k <= depth; ++k)
    addStep(solver, &circuit, k);
  int solves = 1;
  long answer = 0;
  if (ipasir_solve(solver) == 10) {
    for (int32_t v = 1; v <= numVariables; ++v) {
      int source = (v - 1) % circuit.stride;
      int used =
          source < bits || (source < circuit.sources && feedsAGate[source]);
      candidate[v] = used ? ipasir_val(solver, v) : 0;
    }
    for (int32_t v = 1; v <= numVariables; ++v) {
      if (!candidate[v])
        continue;
      ipasir_assume(solver, -candidate[v]);
      ++solves;
      if (ipasir_solve(solver) == 20) {
        /* A backbone literal: kept as a unit to help later solves. */
        answer += candidate[v];
        ipasir_add(solver, candidate[v]);
        ipasir_add(solver, 0);
        continue;
      }
      for (int32_t w = v; w <= numVariables; ++w)
        if (candidate[w] && ipasir_val(solver, w) != candidate[w])
          candidate[w] = 0;
    }
  } else {
    answer = -1;
  }
  ipasir_release(solver);
  printf("backbone answer=%ld solves=%d ms=%.3f", answer, solves,
         nowMilliseconds() - start);
  free(candidate);
  free(feedsAGate);
  freeCircuit(&circuit);
}

static void runCores(int numVariables, int numClauses) {
  int32_t *literals = makeRandom3SAT(numVariables, numClauses);
  int32_t *core = checkedMalloc(sizeof(int32_t) * (size_t)numClauses);
  double failedTime = 0, solveTime = 0;
  double start = startClocks();
  void *solver = ipasir_init();
  int coreSize = numClauses;
  for (int i = 0; i < numClauses; ++i) {
    int32_t selector = numVariables + 1 + i;
    core[i] = selector;
    ipasir_add(solver, -selector);
    for (int j = 0; j < 3; ++j)
      ipasir_add(solver, literals[3 * i + j]);
    ipasir_add(solver, 0);
  }
  int solves = 0;
  long answer = 0;
  for (;;) {
    for (int i = 0; i < coreSize; ++i)
      ipasir_assume(solver, core[i]);
    double before = nowMilliseconds();
    int result = ipasir_solve(solver);
    solveTime += nowMilliseconds() - before;
    ++solves;
    if (result != 20) {
      answer = -1;
      break;
    }
    before = nowMilliseconds();
    int newSize = 0;
    for (int i = 0; i < coreSize; ++i)
      if (ipasir_failed(solver, core[i]))
        core[newSize++] = core[i];
    failedTime += nowMilliseconds() - before;
    answer += newSize;
    if (newSize == coreSize)
      break;
    coreSize = newSize;
  }
  ipasir_release(solver);
  printf("core answer=%ld solves=%d ms=%.3f solve_ms=%.3f failed_ms=%.3f",
         answer, solves, nowMilliseconds() - start, solveTime, failedTime);
  free(core);
  free(literals);
}

typedef struct {
  double deadline;
  /* When the callback first answered nonzero in this solve, or 0. */
  double stoppedAt;
  long calls;
} Deadline;

static int stopAtDeadline(void *data) {
  Deadline *deadline = (Deadline *)data;
  ++deadline->calls;
  if (deadline->stoppedAt)
    return 1;
  double now = nowMilliseconds();
  if (now < deadline->deadline)
    return 0;
  deadline->stoppedAt = now;
  return 1;
}

static int compareDoubles(const void *a, const void *b) {
  double x = *(const double *)a, y = *(const double *)b;
  return x < y ? -1 : x > y;
}

/* Solves `repeats` times, each solve stopped by the termination callback
 * `milliseconds` into it, then releases `solver`, created at `start`. */
static void stopSolves(const char *workload, void *solver, double start,
                       double milliseconds, int repeats) {
  double *latencies = checkedMalloc(sizeof(double) * (size_t)repeats);
  Deadline deadline = {0, 0, 0};
  ipasir_set_terminate(solver, &deadline, stopAtDeadline);
  long answer = 0;
  for (int i = 0; i < repeats; ++i) {
    deadline.deadline = nowMilliseconds() + milliseconds;
    deadline.stoppedAt = 0;
    answer += ipasir_solve(solver);
    double end = nowMilliseconds();
    latencies[i] = deadline.stoppedAt ? end - deadline.stoppedAt : -1;
  }
  ipasir_release(solver);
  double elapsed = nowMilliseconds() - start;
  qsort(latencies, (size_t)repeats, sizeof(double), compareDoubles);
  printf("%s answer=%ld solves=%d ms=%.3f max_latency_ms=%.3f "
         "median_latency_ms=%.3f calls_per_ms=%.1f",
         workload, answer, repeats, elapsed, latencies[repeats - 1],
         latencies[repeats / 2], (double)deadline.calls / elapsed);
  free(latencies);
}

static void runTermination(int holes, double milliseconds, int repeats) {
  double start = startClocks();
  void *solver = ipasir_init();
  for (int pigeon = 0; pigeon <= holes; ++pigeon) {
    for (int hole = 0; hole < holes; ++hole)
      ipasir_add(solver, pigeon * holes + hole + 1);
    ipasir_add(solver, 0);
  }
  for (int hole = 0; hole < holes; ++hole)
    for (int first = 0; first <= holes; ++first)
      for (int second = first + 1; second <= holes; ++second) {
        ipasir_add(solver, -(first * holes + hole + 1));
        ipasir_add(solver, -(second * holes + hole + 1));
        ipasir_add(solver, 0);
      }
  stopSolves("terminate", solver, start, milliseconds, repeats);
}

/* The same on a large random 3-SAT formula at the threshold, where CaDiCaL
 * also spends its time simplifying between searches. */
static void runRandomTermination(int numVariables, double milliseconds,
                                 int repeats) {
  int numClauses = (int)(4.26 * numVariables);
  int32_t *literals = makeRandom3SAT(numVariables, numClauses);
  double start = startClocks();
  void *solver = ipasir_init();
  addClauses3(solver, literals, numClauses);
  free(literals);
  stopSolves("terminate-random", solver, start, milliseconds, repeats);
}

int main(int argc, char **argv) {
  if (argc != 5) {
    fprintf(stderr,
            "usage: %s load|backbone|bmc|core|terminate|terminate-random "
            "A B C\n",
            argv[0]);
    return 2;
  }
  const char *workload = argv[1];
  int a = atoi(argv[2]), b = atoi(argv[3]), c = atoi(argv[4]);
  randomState = (uint32_t)c;
  if (strcmp(workload, "load") == 0)
    runLoad(a, b);
  else if (strcmp(workload, "backbone") == 0)
    runBackbone(a, b);
  else if (strcmp(workload, "bmc") == 0)
    runBoundedUnrolling(a, b);
  else if (strcmp(workload, "core") == 0)
    runCores(a, b);
  else if (strcmp(workload, "terminate") == 0)
    runTermination(a, b, c);
  else if (strcmp(workload, "terminate-random") == 0)
    runRandomTermination(a, b, c);
  else {
    fprintf(stderr, "%s: no workload '%s'\n", argv[0], workload);
    return 2;
  }
  printf(" cpu_ms=%.3f\n", processMilliseconds() - processStart);
  return 0;
}
