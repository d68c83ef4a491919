//===- SATSolverBench.cpp - The SAT solvers against their own APIs --------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Solves the same fixed-seed CNF formulas through `IncrementalSATSolver` and
// directly through the C++ API of the solver behind each backend, doing the
// same calls in the same process, to show what the layer costs: random 3-SAT
// near the satisfiability threshold, a run of many solves under changing
// assumptions, reading models, adding clauses without solving, and one long
// clause. Z3 runs as Z3's simple solver, the kind LLVM's SMT layer creates.
//
//===----------------------------------------------------------------------===//

#include "korvi/support/Config.h"
#include "korvi/support/SATSolver.h"

#include "benchmark/benchmark.h"
#include "llvm/ADT/STLExtras.h"
#include "llvm/Support/SMTAPI.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <malloc.h>
#include <random>
#include <string>
#include <vector>

#include <z3++.h>

#ifdef KORVI_HAVE_CADICAL
#include <cadical.hpp>
#endif

using namespace korvi;

namespace {

/// Fixes glibc's thresholds for returning freed memory to the system. Left
/// adaptive, they make the benchmarks that build and drop a solver per
/// iteration depend on which benchmarks ran before: the same 16,384-literal
/// clause took 0.75 ms or 2.6 ms, in the page faults of fresh memory, and a
/// layer and the API it wraps could not be compared.
[[maybe_unused]] const bool kHeapThresholdsFixed = [] {
  return mallopt(M_MMAP_THRESHOLD, 64 << 20) &&
         mallopt(M_TRIM_THRESHOLD, 256 << 20);
}();

using Clause = std::vector<int>;

struct Formula {
  int numVariables;
  std::vector<Clause> clauses;
};

/// A random 3-SAT formula: each clause has three distinct variables with
/// random signs.
Formula makeRandom3SAT(int numVariables, double ratio, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> variable(1, numVariables), coin(0, 1);
  Formula formula{numVariables, {}};
  int numClauses = static_cast<int>(ratio * numVariables + 0.5);
  for (int i = 0; i < numClauses; ++i) {
    Clause clause;
    while (clause.size() < 3) {
      int v = variable(random);
      if (llvm::is_contained(clause, v) || llvm::is_contained(clause, -v))
        continue;
      clause.push_back(coin(random) ? v : -v);
    }
    formula.clauses.push_back(clause);
  }
  return formula;
}

/// Random assumption sets of `size` literals over the formula's variables.
std::vector<std::vector<int>> makeAssumptionSets(int numVariables, int count,
                                                 int size, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> variable(1, numVariables), coin(0, 1);
  std::vector<std::vector<int>> sets(count);
  for (auto &set : sets)
    for (int i = 0; i < size; ++i) {
      int v = variable(random);
      set.push_back(coin(random) ? v : -v);
    }
  return sets;
}

/// The formulas near the threshold, built once: eight of 150 variables,
/// four of 200 and two of 250, so that each size takes a few seconds at most.
/// The search differs from formula to formula, and more formulas even out
/// how lucky Z3's search is on either side.
const std::vector<Formula> &thresholdFormulas(int numVariables) {
  static std::vector<Formula> bySize[3];
  unsigned index = (numVariables - 150) / 50;
  std::vector<Formula> &formulas = bySize[index];
  if (formulas.empty())
    for (unsigned seed = 1; seed <= (8u >> index); ++seed)
      formulas.push_back(makeRandom3SAT(numVariables, 4.26, seed));
  return formulas;
}

/// Makes a solver of one backend.
using SolverFactory = std::unique_ptr<IncrementalSATSolver> (*)();

/// Loads the formula into a new solver. The variables are declared first, as
/// `Z3Direct` declares them, so that both hand Z3 the same terms in the same
/// order and Z3 searches the same way.
std::unique_ptr<IncrementalSATSolver>
loadLayer(const Formula &formula, SolverFactory create = createZ3SATSolver) {
  std::unique_ptr<IncrementalSATSolver> solver = create();
  solver->reserveVars(formula.numVariables);
  for (const Clause &clause : formula.clauses)
    solver->addClause(clause);
  return solver;
}

/// The formula in one Z3 context and simple solver, built the way the layer
/// builds it: one Boolean constant per variable, each clause a balanced tree
/// of two-operand disjunctions.
struct Z3Direct {
  explicit Z3Direct(const Formula &formula)
      : solver(context, z3::solver::simple()) {
    for (int v = 1; v <= formula.numVariables; ++v)
      variables.push_back(
          context.bool_const(("v" + std::to_string(v)).c_str()));
    for (const Clause &clause : formula.clauses)
      addClause(clause);
  }
  z3::expr literal(int l) {
    z3::expr variable = variables[std::abs(l) - 1];
    return l < 0 ? !variable : variable;
  }
  void addClause(const Clause &clause) {
    std::vector<z3::expr> terms;
    for (int l : clause)
      terms.push_back(literal(l));
    while (terms.size() > 1) {
      std::vector<z3::expr> pairs;
      for (size_t i = 0; i + 1 < terms.size(); i += 2)
        pairs.push_back(terms[i] || terms[i + 1]);
      if (terms.size() % 2)
        pairs.push_back(terms.back());
      terms = std::move(pairs);
    }
    solver.add(terms.front());
  }

  z3::context context;
  z3::solver solver;
  z3::expr_vector variables{context};
};

void setSolveCounters(benchmark::State &state, int satisfiable, int total) {
  state.counters["sat"] = satisfiable;
  state.counters["formulas"] = total;
}

// Load and solve each of the formulas near the threshold.
void BM_SolveThreshold_Layer(benchmark::State &state, SolverFactory create) {
  const auto &formulas = thresholdFormulas(state.range(0));
  int satisfiable = 0;
  for (auto _ : state) {
    satisfiable = 0;
    for (const Formula &formula : formulas) {
      auto solver = loadLayer(formula, create);
      satisfiable +=
          solver->solve() == IncrementalSATSolver::kSatisfiable ? 1 : 0;
    }
  }
  setSolveCounters(state, satisfiable, formulas.size());
}
BENCHMARK_CAPTURE(BM_SolveThreshold_Layer, Z3, createZ3SATSolver)
    ->Arg(150)
    ->Arg(200)
    ->Arg(250)
    ->Unit(benchmark::kMillisecond);

/// Solves the threshold formulas through Z3 directly, optionally in a pushed
/// scope as the layer does.
void solveThresholdWithZ3(benchmark::State &state, bool inPushedScope) {
  const auto &formulas = thresholdFormulas(state.range(0));
  int satisfiable = 0;
  for (auto _ : state) {
    satisfiable = 0;
    for (const Formula &formula : formulas) {
      Z3Direct z3(formula);
      if (inPushedScope)
        z3.solver.push();
      satisfiable += z3.solver.check() == z3::sat ? 1 : 0;
    }
  }
  setSolveCounters(state, satisfiable, formulas.size());
}

void BM_SolveThreshold_Z3(benchmark::State &state) {
  solveThresholdWithZ3(state, /*inPushedScope=*/false);
}
BENCHMARK(BM_SolveThreshold_Z3)
    ->Arg(150)
    ->Arg(200)
    ->Arg(250)
    ->Unit(benchmark::kMillisecond);

// The layer keeps each solve's assumptions, even none, in a pushed scope;
// this isolates what solving in a scope costs Z3 from what the layer costs.
void BM_SolveThreshold_Z3PushedScope(benchmark::State &state) {
  solveThresholdWithZ3(state, /*inPushedScope=*/true);
}
BENCHMARK(BM_SolveThreshold_Z3PushedScope)
    ->Arg(150)
    ->Arg(200)
    ->Arg(250)
    ->Unit(benchmark::kMillisecond);

// LLVM's SMT interface on Z3 called directly, with the layer's calls in the
// layer's order: the difference to the layer is the layer's own cost, the
// difference to Z3's C++ API is that of the SMT interface.
void BM_SolveThreshold_SMTSolver(benchmark::State &state) {
  const auto &formulas = thresholdFormulas(state.range(0));
  int satisfiable = 0;
  for (auto _ : state) {
    satisfiable = 0;
    for (const Formula &formula : formulas) {
      llvm::SMTSolverRef solver = llvm::CreateZ3Solver();
      std::vector<llvm::SMTExprRef> variables;
      for (int v = 1; v <= formula.numVariables; ++v)
        variables.push_back(solver->mkSymbol(("v" + std::to_string(v)).c_str(),
                                             solver->getBoolSort()));
      auto literal = [&](int l) {
        llvm::SMTExprRef variable = variables[std::abs(l) - 1];
        return l < 0 ? solver->mkNot(variable) : variable;
      };
      // Three-literal clauses are the same left-nested or balanced.
      for (const Clause &clause : formula.clauses) {
        llvm::SMTExprRef disjunction = literal(clause[0]);
        for (size_t i = 1; i < clause.size(); ++i)
          disjunction = solver->mkOr(disjunction, literal(clause[i]));
        solver->addConstraint(disjunction);
      }
      solver->push();
      satisfiable += solver->check().value_or(false) ? 1 : 0;
      solver->pop();
    }
  }
  setSolveCounters(state, satisfiable, formulas.size());
}
BENCHMARK(BM_SolveThreshold_SMTSolver)
    ->Arg(150)
    ->Arg(200)
    ->Arg(250)
    ->Unit(benchmark::kMillisecond);

/// A formula of 200 variables below the threshold, mostly satisfiable under
/// a few assumptions, and 100 assumption sets of five literals.
const Formula &incrementalFormula() {
  static const Formula formula = makeRandom3SAT(200, 3.8, 7);
  return formula;
}
const std::vector<std::vector<int>> &incrementalAssumptions() {
  static const auto sets = makeAssumptionSets(200, 100, 5, 11);
  return sets;
}

// One loaded formula, then one solve per assumption set.
void BM_IncrementalSolves_Layer(benchmark::State &state, SolverFactory create) {
  auto solver = loadLayer(incrementalFormula(), create);
  int satisfiable = 0;
  for (auto _ : state) {
    satisfiable = 0;
    for (const auto &assumptions : incrementalAssumptions())
      satisfiable +=
          solver->solve(assumptions) == IncrementalSATSolver::kSatisfiable ? 1
                                                                           : 0;
  }
  setSolveCounters(state, satisfiable, incrementalAssumptions().size());
}
BENCHMARK_CAPTURE(BM_IncrementalSolves_Layer, Z3, createZ3SATSolver)
    ->Unit(benchmark::kMillisecond);

// The layer's strategy written against Z3 directly: each solve asserts its
// assumptions in a pushed scope.
void BM_IncrementalSolves_Z3PushPop(benchmark::State &state) {
  Z3Direct z3(incrementalFormula());
  int satisfiable = 0;
  for (auto _ : state) {
    satisfiable = 0;
    for (const auto &assumptions : incrementalAssumptions()) {
      z3.solver.push();
      for (int literal : assumptions)
        z3.solver.add(z3.literal(literal));
      satisfiable += z3.solver.check() == z3::sat ? 1 : 0;
      z3.solver.pop();
    }
  }
  setSolveCounters(state, satisfiable, incrementalAssumptions().size());
}
BENCHMARK(BM_IncrementalSolves_Z3PushPop)->Unit(benchmark::kMillisecond);

// Z3's own assumption interface, for comparison of the strategies.
void BM_IncrementalSolves_Z3Assumptions(benchmark::State &state) {
  Z3Direct z3(incrementalFormula());
  int satisfiable = 0;
  for (auto _ : state) {
    satisfiable = 0;
    for (const auto &assumptions : incrementalAssumptions()) {
      z3::expr_vector literals(z3.context);
      for (int literal : assumptions)
        literals.push_back(z3.literal(literal));
      satisfiable += z3.solver.check(literals) == z3::sat ? 1 : 0;
    }
  }
  setSolveCounters(state, satisfiable, incrementalAssumptions().size());
}
BENCHMARK(BM_IncrementalSolves_Z3Assumptions)->Unit(benchmark::kMillisecond);

// Reading the value of every variable after a satisfiable solve.
void BM_ReadModel_Layer(benchmark::State &state, SolverFactory create) {
  const Formula &formula = incrementalFormula();
  auto solver = loadLayer(formula, create);
  if (solver->solve() != IncrementalSATSolver::kSatisfiable) {
    state.SkipWithError("the formula is unsatisfiable");
    return;
  }
  for (auto _ : state)
    for (int v = 1; v <= formula.numVariables; ++v)
      benchmark::DoNotOptimize(solver->val(v));
  state.SetItemsProcessed(state.iterations() * formula.numVariables);
}
BENCHMARK_CAPTURE(BM_ReadModel_Layer, Z3, createZ3SATSolver);

void BM_ReadModel_Z3(benchmark::State &state) {
  const Formula &formula = incrementalFormula();
  Z3Direct z3(formula);
  if (z3.solver.check() != z3::sat) {
    state.SkipWithError("the formula is unsatisfiable");
    return;
  }
  for (auto _ : state) {
    z3::model model = z3.solver.get_model();
    for (int v = 0; v < formula.numVariables; ++v)
      benchmark::DoNotOptimize(model.eval(z3.variables[v]).is_true());
  }
  state.SetItemsProcessed(state.iterations() * formula.numVariables);
}
BENCHMARK(BM_ReadModel_Z3);

/// 50,000 random three-literal clauses over 10,000 variables.
const Formula &manyClauses() {
  static const Formula formula = makeRandom3SAT(10000, 5.0, 3);
  return formula;
}

/// Counts the literals of the formula as the items of each iteration.
void setLiteralsProcessed(benchmark::State &state, const Formula &formula) {
  size_t numLiterals = 0;
  for (const Clause &clause : formula.clauses)
    numLiterals += clause.size();
  state.SetItemsProcessed(state.iterations() * numLiterals);
}

// Adding clauses without solving; items are literals.
void BM_AddClauses_Layer(benchmark::State &state) {
  const Formula &formula = manyClauses();
  for (auto _ : state) {
    loadLayer(formula);
  }
  setLiteralsProcessed(state, formula);
}
BENCHMARK(BM_AddClauses_Layer)->Unit(benchmark::kMillisecond);

void BM_AddClauses_Z3(benchmark::State &state) {
  const Formula &formula = manyClauses();
  for (auto _ : state)
    Z3Direct z3(formula);
  setLiteralsProcessed(state, formula);
}
BENCHMARK(BM_AddClauses_Z3)->Unit(benchmark::kMillisecond);

/// One clause of 16,384 literals of alternating signs.
const Formula &longClause() {
  static const Formula formula = [] {
    constexpr int kLength = 16384;
    Formula formula{kLength, {{}}};
    for (int v = 1; v <= kLength; ++v)
      formula.clauses.front().push_back(v % 2 ? v : -v);
    return formula;
  }();
  return formula;
}

// Adding and solving the long clause.
void BM_LongClause_Layer(benchmark::State &state, SolverFactory create) {
  for (auto _ : state)
    benchmark::DoNotOptimize(loadLayer(longClause(), create)->solve());
}
BENCHMARK_CAPTURE(BM_LongClause_Layer, Z3, createZ3SATSolver)
    ->Unit(benchmark::kMillisecond);

void BM_LongClause_Z3(benchmark::State &state) {
  for (auto _ : state) {
    Z3Direct z3(longClause());
    benchmark::DoNotOptimize(z3.solver.check());
  }
}
BENCHMARK(BM_LongClause_Z3)->Unit(benchmark::kMillisecond);

// The floor of the layer's long clause: LLVM's SMT interface on Z3 called
// directly, configured as the layer configures it (relevancy 0), with the
// layer's calls in the layer's order.
void BM_LongClause_SMTSolver(benchmark::State &state) {
  const Clause &clause = longClause().clauses.front();
  for (auto _ : state) {
    llvm::SMTSolverRef solver = llvm::CreateZ3Solver();
    solver->setUnsignedParam("relevancy", 0);
    std::vector<llvm::SMTExprRef> terms;
    for (int l : clause) {
      llvm::SMTExprRef variable = solver->mkSymbol(
          ("v" + std::to_string(std::abs(l))).c_str(), solver->getBoolSort());
      terms.push_back(l < 0 ? solver->mkNot(variable) : variable);
    }
    while (terms.size() > 1) {
      size_t numPairs = terms.size() / 2;
      for (size_t i = 0; i < numPairs; ++i)
        terms[i] = solver->mkOr(terms[2 * i], terms[2 * i + 1]);
      if (terms.size() % 2)
        terms[numPairs++] = terms.back();
      terms.resize(numPairs);
    }
    solver->addConstraint(terms.front());
    solver->push();
    benchmark::DoNotOptimize(solver->check());
    solver->pop();
  }
}
BENCHMARK(BM_LongClause_SMTSolver)->Unit(benchmark::kMillisecond);

//===----------------------------------------------------------------------===//
// CaDiCaL
//===----------------------------------------------------------------------===//

#ifdef KORVI_HAVE_CADICAL
/// Makes a CaDiCaL-backed solver with the default options.
std::unique_ptr<IncrementalSATSolver> createCadical() {
  return createCadicalSATSolver(CadicalSATSolverOptions());
}

BENCHMARK_CAPTURE(BM_SolveThreshold_Layer, Cadical, createCadical)
    ->Arg(150)
    ->Arg(200)
    ->Arg(250)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IncrementalSolves_Layer, Cadical, createCadical)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadModel_Layer, Cadical, createCadical);
BENCHMARK_CAPTURE(BM_LongClause_Layer, Cadical, createCadical)
    ->Unit(benchmark::kMillisecond);

/// Loads the formula into a new CaDiCaL solver through its own API, quiet as
/// the backend makes it.
std::unique_ptr<CaDiCaL::Solver> loadCadical(const Formula &formula) {
  auto solver = std::make_unique<CaDiCaL::Solver>();
  solver->set("quiet", 1);
  for (const Clause &clause : formula.clauses) {
    for (int literal : clause)
      solver->add(literal);
    solver->add(0);
  }
  return solver;
}

void BM_SolveThreshold_Cadical(benchmark::State &state) {
  const auto &formulas = thresholdFormulas(state.range(0));
  int satisfiable = 0;
  for (auto _ : state) {
    satisfiable = 0;
    for (const Formula &formula : formulas)
      satisfiable += loadCadical(formula)->solve() == 10 ? 1 : 0;
  }
  setSolveCounters(state, satisfiable, formulas.size());
}
BENCHMARK(BM_SolveThreshold_Cadical)
    ->Arg(150)
    ->Arg(200)
    ->Arg(250)
    ->Unit(benchmark::kMillisecond);

void BM_IncrementalSolves_Cadical(benchmark::State &state) {
  auto solver = loadCadical(incrementalFormula());
  int satisfiable = 0;
  for (auto _ : state) {
    satisfiable = 0;
    for (const auto &assumptions : incrementalAssumptions()) {
      for (int literal : assumptions)
        solver->assume(literal);
      satisfiable += solver->solve() == 10 ? 1 : 0;
    }
  }
  setSolveCounters(state, satisfiable, incrementalAssumptions().size());
}
BENCHMARK(BM_IncrementalSolves_Cadical)->Unit(benchmark::kMillisecond);

void BM_ReadModel_Cadical(benchmark::State &state) {
  const Formula &formula = incrementalFormula();
  auto solver = loadCadical(formula);
  if (solver->solve() != 10) {
    state.SkipWithError("the formula is unsatisfiable");
    return;
  }
  for (auto _ : state)
    for (int v = 1; v <= formula.numVariables; ++v)
      benchmark::DoNotOptimize(solver->val(v));
  state.SetItemsProcessed(state.iterations() * formula.numVariables);
}
BENCHMARK(BM_ReadModel_Cadical);

// Adding clauses to a new solver, without constructing and destroying it,
// which costs CaDiCaL about as much as the adding.
void BM_AddClauses_CadicalLayer(benchmark::State &state) {
  const Formula &formula = manyClauses();
  for (auto _ : state) {
    state.PauseTiming();
    auto solver = createCadical();
    state.ResumeTiming();
    for (const Clause &clause : formula.clauses)
      solver->addClause(clause);
    state.PauseTiming();
    solver.reset();
    state.ResumeTiming();
  }
  setLiteralsProcessed(state, formula);
}
BENCHMARK(BM_AddClauses_CadicalLayer)->Unit(benchmark::kMillisecond);

void BM_AddClauses_Cadical(benchmark::State &state) {
  const Formula &formula = manyClauses();
  for (auto _ : state) {
    state.PauseTiming();
    auto solver = std::make_unique<CaDiCaL::Solver>();
    solver->set("quiet", 1);
    state.ResumeTiming();
    for (const Clause &clause : formula.clauses) {
      for (int literal : clause)
        solver->add(literal);
      solver->add(0);
    }
    state.PauseTiming();
    solver.reset();
    state.ResumeTiming();
  }
  setLiteralsProcessed(state, formula);
}
BENCHMARK(BM_AddClauses_Cadical)->Unit(benchmark::kMillisecond);

void BM_LongClause_Cadical(benchmark::State &state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(loadCadical(longClause())->solve());
}
BENCHMARK(BM_LongClause_Cadical)->Unit(benchmark::kMillisecond);

/// `pigeons` pigeons in `holes` holes; pigeon p sits in hole h when variable
/// p * holes + h + 1 is true.
Formula makePigeonhole(int pigeons, int holes) {
  auto hole = [&](int p, int h) { return p * holes + h + 1; };
  Formula formula{pigeons * holes, {}};
  for (int p = 0; p < pigeons; ++p) {
    Clause somewhere;
    for (int h = 0; h < holes; ++h)
      somewhere.push_back(hole(p, h));
    formula.clauses.push_back(somewhere);
  }
  for (int h = 0; h < holes; ++h)
    for (int p = 0; p < pigeons; ++p)
      for (int q = p + 1; q < pigeons; ++q)
        formula.clauses.push_back({-hole(p, h), -hole(q, h)});
  return formula;
}

// How long a hard solve (eleven pigeons in ten holes, seconds of search) runs
// on once its terminate callback starts asking it to stop, 20 ms in: the
// counter latency_ms is the longest of the iterations.
void BM_TerminateLatency_Cadical(benchmark::State &state) {
  using Clock = std::chrono::steady_clock;
  static const Formula formula = makePigeonhole(11, 10);
  double worst = 0;
  for (auto _ : state) {
    auto solver = loadLayer(formula, createCadical);
    Clock::time_point askFrom = Clock::now() + std::chrono::milliseconds(20);
    solver->setTerminateCallback([&] { return Clock::now() >= askFrom; });
    benchmark::DoNotOptimize(solver->solve());
    std::chrono::duration<double, std::milli> latency = Clock::now() - askFrom;
    worst = std::max(worst, latency.count());
  }
  state.counters["latency_ms"] = worst;
}
BENCHMARK(BM_TerminateLatency_Cadical)->Unit(benchmark::kMillisecond);

// Incremental solves under 12 random assumptions each, most of them
// unsatisfiable, without (0) and with (1) reading `failed` for every
// assumption after each solve: reading the core should cost nothing
// measurable.
void BM_FailedAssumptions_Cadical(benchmark::State &state) {
  static const Formula formula = makeRandom3SAT(200, 4.0, 5);
  bool readCore = state.range(0);
  for (auto _ : state) {
    auto solver = loadLayer(formula, createCadical);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> variable(1, 200), coin(0, 1);
    int numFailed = 0;
    for (int round = 0; round < 100; ++round) {
      std::vector<int> assumptions;
      for (int i = 0; i < 12; ++i) {
        int v = variable(random);
        assumptions.push_back(coin(random) ? v : -v);
      }
      if (solver->solve(assumptions) == IncrementalSATSolver::kUnsatisfiable &&
          readCore)
        for (int literal : assumptions)
          numFailed += solver->failed(literal);
    }
    benchmark::DoNotOptimize(numFailed);
  }
}
BENCHMARK(BM_FailedAssumptions_Cadical)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
#endif

} // namespace
