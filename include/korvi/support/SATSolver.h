//===- SATSolver.h - CNF encodings and SAT solvers -------------*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Literals follow the DIMACS convention: variables are positive `int`s
// numbered from 1, a literal is v or -v, and a clause is an array of literals
// without a terminating 0.
//
// The encoders turn gates and cardinality constraints into clauses and hand
// each clause to a caller-supplied callback the moment it is produced; they
// request auxiliary variables from a second callback. The callbacks have the
// shapes of `IncrementalSATSolver::addClause` and
// `IncrementalSATSolver::newVar` so that a solver can be fed directly, but the
// encoders know no solver.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_SUPPORT_SATSOLVER_H
#define KORVI_SUPPORT_SATSOLVER_H

#include "llvm/ADT/ArrayRef.h"
#include "llvm/ADT/STLFunctionalExtras.h"
#include "llvm/ADT/StringRef.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace korvi {

/// Receives one clause. The array is valid only during the call.
using ClauseCallback = llvm::function_ref<void(llvm::ArrayRef<int>)>;
/// Returns a fresh variable on every call.
using NewVarCallback = llvm::function_ref<int()>;

/// Encodes `out <-> AND(inputs)` (Tseitin): [-out, in_i] for each input in
/// order, then [-in_0, ..., -in_{n-1}, out]. With no inputs this is the single
/// clause [out]. Literals are complemented by negation only and never
/// validated, so inputs may be negative literals.
void addAndClauses(int out, llvm::ArrayRef<int> inputs,
                   ClauseCallback addClause);

/// Encodes `out <-> OR(inputs)` (Tseitin): [-in_i, out] for each input in
/// order, then [-out, in_0, ..., in_{n-1}]. With no inputs this is the single
/// clause [-out].
void addOrClauses(int out, llvm::ArrayRef<int> inputs,
                  ClauseCallback addClause);

/// Encodes `out <-> lhs XOR rhs` as the four clauses [-lhs, -rhs, -out],
/// [lhs, rhs, -out], [lhs, -rhs, out], [-lhs, rhs, out], in this order.
void addXorClauses(int out, int lhs, int rhs, ClauseCallback addClause);

/// Encodes `out <-> XOR(inputs)`. One input gives [-out, in_0], [out, -in_0].
/// Two or more inputs give a left-to-right chain of `addXorClauses` steps,
/// each intermediate result a fresh variable requested just before its step's
/// clauses: n - 2 fresh variables and 4(n - 1) clauses. No inputs give the
/// parity of nothing, out <-> false, as the single clause [-out].
void addParityClauses(int out, llvm::ArrayRef<int> inputs,
                      ClauseCallback addClause, NewVarCallback newVar);

/// Encodes "at most one of `literals` is true" with the sequential counter:
/// for n >= 2 it requests n - 1 fresh variables s_0 .. s_{n-2} before any
/// clause, then emits [-x_0, s_0]; for i = 0 .. n-3 the clauses
/// [-x_{i+1}, s_{i+1}], [-s_i, s_{i+1}], [-s_i, -x_{i+1}]; and finally
/// [-s_{n-2}, -x_{n-1}] (3n - 4 clauses). Fewer than two literals emit nothing
/// and request nothing.
void addAtMostOneClauses(llvm::ArrayRef<int> literals, ClauseCallback addClause,
                         NewVarCallback newVar);

/// Encodes "exactly one of `literals` is true": the clause of all literals in
/// order, then everything `addAtMostOneClauses` emits for them. With no
/// literals this is the empty clause, which no assignment satisfies.
void addExactlyOneClauses(llvm::ArrayRef<int> literals,
                          ClauseCallback addClause, NewVarCallback newVar);

/// Counters of a solver's search since it was created. A counter the backend
/// does not keep, or does not let its callers read, has no value.
struct SATSolverStatistics {
  std::optional<uint64_t> conflicts;
  std::optional<uint64_t> decisions;
  std::optional<uint64_t> propagations;
};

/// An incremental SAT solver in the IPASIR style: clauses are added literal by
/// literal and are permanent, `solve` runs under assumptions that last for
/// one solve, `val` reads the model of the last satisfiable solve and `failed`
/// the failed assumptions of the last unsatisfiable one.
///
/// Any change (`add`, `assume`, another `solve`) discards the previous answer,
/// its model and its failed assumptions. An instance is used from one thread
/// at a time; its callbacks run on that thread, inside `solve`, and must not
/// call the solver.
class IncrementalSATSolver {
public:
  /// The result codes of `solve`.
  static constexpr int kUnknown = 0;
  static constexpr int kSatisfiable = 10;
  static constexpr int kUnsatisfiable = 20;

  virtual ~IncrementalSATSolver();

  /// Adds `literal` to the clause under construction; 0 closes the clause and
  /// adds it permanently (a clause closed with no literals is the empty
  /// clause). Declares the literal's variable if needed.
  virtual void add(int literal) = 0;

  /// Adds an assumption for the next `solve()` only. A 0 literal is ignored.
  virtual void assume(int literal) = 0;

  /// Solves under the assumptions collected by `assume`, which are consumed.
  /// Returns `kSatisfiable`, `kUnsatisfiable` or `kUnknown`.
  virtual int solve() = 0;

  /// Solves under `assumptions` (nonzero literals) instead of collected ones.
  virtual int solve(llvm::ArrayRef<int> assumptions) = 0;

  /// Returns `literal` if that variable is true in the model of the last
  /// solve, `-literal` if it is false, and 0 if there is no such value: the
  /// last solve was not satisfiable, the solver changed since, `literal` is
  /// not a declared variable (negative literals included), or the model does
  /// not mention it. A variable that no clause or assumption has used never
  /// has a value.
  virtual int val(int literal) const = 0;

  /// Limits the conflicts of the next solve to `limit` where the backend
  /// supports it (a negative limit lifts it); a solve that reaches the limit
  /// answers `kUnknown`. The base class ignores the limit.
  virtual void setConflictLimit(int limit);

  /// Declares every variable up to `maxVariable`.
  virtual void reserveVars(int maxVariable) = 0;

  /// Adds the clause `clause` (no terminating 0): the base class calls `add`
  /// for each literal in order and then `add(0)`.
  virtual void addClause(llvm::ArrayRef<int> clause);

  /// Declares and returns a fresh variable.
  virtual int newVar() = 0;

  /// After a solve that answered `kUnsatisfiable`, and before the next change,
  /// returns whether the assumption `literal` of that solve was used to prove
  /// it unsatisfiable. The failed assumptions of one solve form a core: the
  /// clauses are unsatisfiable under them alone. Returns false for any other
  /// literal and at any other time. The base class reports no assumption as
  /// failed, so a backend that answers `kUnsatisfiable` under assumptions
  /// overrides it.
  virtual bool failed(int literal) const;

  /// Installs `terminate`, which the backend calls now and then while it
  /// solves; when it returns true the solve stops and answers `kUnknown`. The
  /// callback stays until replaced; an empty function removes it. The base
  /// class never calls it, nor does a backend that cannot interrupt its
  /// search (its `setTimeLimit` still bounds a solve).
  virtual void setTerminateCallback(std::function<bool()> terminate);

  /// Installs `learn`, which receives each clause of at most `maxLength`
  /// literals that the backend learns while solving (the array is valid only
  /// during the call). Every such clause follows from the clauses added. The
  /// callback stays until replaced; an empty function removes it. The base
  /// class never calls it, nor does a backend that does not report learnt
  /// clauses.
  virtual void setLearnCallback(int maxLength,
                                std::function<void(llvm::ArrayRef<int>)> learn);

  /// Bounds the wall-clock time of every following solve to `seconds` (at
  /// least 0); a solve that runs out of time answers `kUnknown`. No value
  /// lifts the bound. The base class ignores it.
  virtual void setTimeLimit(std::optional<double> seconds);

  /// Returns the counters the backend keeps; the base class keeps none.
  virtual SATSolverStatistics getStatistics() const;

  /// Returns the largest variable the backend accepts in literals and
  /// reservations; the base class accepts every `int`.
  virtual int getVariableLimit() const;

  /// Returns the name and version of the solver behind this interface, such
  /// as "Z3 4.8.12" (the version as the library reports it); the base class
  /// returns the empty string.
  virtual llvm::StringRef getBackendName() const;
};

/// What a caller tunes in a CaDiCaL-backed solver. Every field has CaDiCaL's
/// own default, so a default-constructed value gives CaDiCaL as it ships.
struct CadicalSATSolverOptions {
  /// CaDiCaL's named sets of internal options.
  enum class Configuration {
    /// "default": CaDiCaL's defaults.
    Default,
    /// "plain": no preprocessing or inprocessing, plain CDCL search.
    Plain,
    /// "sat": tuned for formulas that are expected to be satisfiable.
    Sat,
    /// "unsat": tuned for formulas that are expected to be unsatisfiable.
    Unsat,
  };

  /// The named configuration the solver starts from.
  Configuration configuration = Configuration::Default;

  /// The seed of CaDiCaL's random choices (its option "seed"); negative
  /// values count as 0. Two solvers with the same options, fed the same
  /// calls, search alike.
  int seed = 0;
};

/// Returns a new solver backed by Z3 through `llvm::CreateZ3Solver()` when the
/// library is built with Z3 (the CMake option KORVI_ENABLE_Z3, on where LLVM
/// has its Z3 backend), and an empty pointer otherwise.
///
/// Z3 is reached through LLVM's SMT interface, which offers no core query and
/// no interrupt: `failed` reports every assumption of the last unsatisfiable
/// solve (a valid core, not a minimal one), the terminate and learn callbacks
/// are never called, and `setTimeLimit` becomes Z3's "timeout" parameter,
/// counted in whole milliseconds. Statistics are Z3's own counters. Variables
/// go up to 4,194,304 (`getVariableLimit`): the table of their constants has a
/// slot for each.
std::unique_ptr<IncrementalSATSolver> createZ3SATSolver();

/// Returns a new solver backed by CaDiCaL, configured by `options`, when the
/// library is built with CaDiCaL (the CMake option KORVI_ENABLE_CADICAL, which
/// defines KORVI_HAVE_CADICAL in "korvi/support/Config.h"), and an empty
/// pointer otherwise. The solver keeps the contract of
/// `IncrementalSATSolver` exactly as the Z3 backend does, numbering variables
/// the same way, and honours `setConflictLimit` for the next solve. CaDiCaL
/// answers `failed` from its own analysis of the final conflict, calls the
/// terminate callback and reports learnt clauses; its library interface lets no
/// counter be read, so its statistics have no values.
std::unique_ptr<IncrementalSATSolver>
createCadicalSATSolver(const CadicalSATSolverOptions &options);

/// Returns a new solver on the best backend built in: CaDiCaL with its
/// defaults, else Z3, else (in a build with neither) an empty pointer.
std::unique_ptr<IncrementalSATSolver> createDefaultSATSolver();

/// Returns whether the library has a backend: creates and destroys a
/// Z3-backed solver and returns true when Z3 is built in, and otherwise
/// returns whether CaDiCaL is.
bool hasIncrementalSATSolverBackend();

} // namespace korvi

#endif // KORVI_SUPPORT_SATSOLVER_H
