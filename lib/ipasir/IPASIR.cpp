//===- IPASIR.cpp - The IPASIR C interface over IncrementalSATSolver ------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/ipasir/ipasir.h"
#include "korvi/support/Config.h"
#include "korvi/support/SATSolver.h"

#include "llvm/ADT/SmallVector.h"

#include <cassert>
#include <cstdint>
#include <string>

using korvi::IncrementalSATSolver;

namespace {
/// What an IPASIR solver handle points to: the backend, and the state that the
/// IPASIR preconditions are stated in.
struct IPASIRSolver {
  enum class State { Input, Sat, Unsat };

  explicit IPASIRSolver(std::unique_ptr<IncrementalSATSolver> backend)
      : backend(std::move(backend)) {}

  std::unique_ptr<IncrementalSATSolver> backend;
  State state = State::Input;
  /// Set while `ipasir_solve` runs, so that calls from a callback are caught.
  bool solving = false;
  /// The literals of the clause under construction, handed to the backend
  /// whole when it is closed (cheaper than a call into it per literal).
  llvm::SmallVector<int, 16> clause;
  /// The last learnt clause with its terminating 0, handed to the learn
  /// callback; kept here so that its storage is reused.
  llvm::SmallVector<int32_t, 16> learntClause;
};

/// Returns the solver behind an IPASIR handle, checking that the call does not
/// come from one of its callbacks.
IPASIRSolver &unwrap(void *solver) {
  assert(solver && "an IPASIR call on a null solver");
  IPASIRSolver &unwrapped = *static_cast<IPASIRSolver *>(solver);
  assert(!unwrapped.solving && "an IPASIR call from a callback of its solver");
  return unwrapped;
}

/// Whether `literal` is a literal: nonzero, and with a negation.
[[maybe_unused]] bool isLiteral(int32_t literal) {
  return literal != 0 && literal != INT32_MIN;
}
} // namespace

const char *ipasir_signature() {
  static const std::string signature = [] {
    std::unique_ptr<IncrementalSATSolver> backend =
        korvi::createDefaultSATSolver();
    return "KORVI IPASIR " KORVI_VERSION " (" +
           (backend ? backend->getBackendName().str() : "no backend") + ")";
  }();
  return signature.c_str();
}

void *ipasir_init() {
  std::unique_ptr<IncrementalSATSolver> backend =
      korvi::createDefaultSATSolver();
  if (!backend)
    return nullptr;
  return new IPASIRSolver(std::move(backend));
}

void ipasir_release(void *solver) { delete &unwrap(solver); }

void ipasir_add(void *handle, int32_t lit_or_zero) {
  IPASIRSolver &solver = unwrap(handle);
  assert(lit_or_zero != INT32_MIN && "ipasir_add of INT32_MIN");
  solver.state = IPASIRSolver::State::Input;
  if (lit_or_zero != 0) {
    solver.clause.push_back(lit_or_zero);
    return;
  }
  solver.backend->addClause(solver.clause);
  solver.clause.clear();
}

void ipasir_assume(void *handle, int32_t lit) {
  IPASIRSolver &solver = unwrap(handle);
  assert(isLiteral(lit) && "ipasir_assume of 0 or INT32_MIN");
  solver.state = IPASIRSolver::State::Input;
  solver.backend->assume(lit);
}

int ipasir_solve(void *handle) {
  IPASIRSolver &solver = unwrap(handle);
  solver.solving = true;
  int result = solver.backend->solve();
  solver.solving = false;
  switch (result) {
  case IncrementalSATSolver::kSatisfiable:
    solver.state = IPASIRSolver::State::Sat;
    break;
  case IncrementalSATSolver::kUnsatisfiable:
    solver.state = IPASIRSolver::State::Unsat;
    break;
  default:
    solver.state = IPASIRSolver::State::Input;
    break;
  }
  return result;
}

int32_t ipasir_val(void *handle, int32_t lit) {
  const IPASIRSolver &solver = unwrap(handle);
  assert(solver.state == IPASIRSolver::State::Sat &&
         "ipasir_val outside the state SAT: the last solve must have answered "
         "10, with no ipasir_add or ipasir_assume since");
  assert(isLiteral(lit) && "ipasir_val of 0 or INT32_MIN");
  // The backend answers for variables only, and 0 for the variables the model
  // does not cover; those count as false.
  int32_t variable = lit < 0 ? -lit : lit;
  return solver.backend->val(variable) > 0 ? variable : -variable;
}

int ipasir_failed(void *handle, int32_t lit) {
  const IPASIRSolver &solver = unwrap(handle);
  assert(solver.state == IPASIRSolver::State::Unsat &&
         "ipasir_failed outside the state UNSAT: the last solve must have "
         "answered 20, with no ipasir_add or ipasir_assume since");
  assert(isLiteral(lit) && "ipasir_failed of 0 or INT32_MIN");
  return solver.backend->failed(lit) ? 1 : 0;
}

void ipasir_set_terminate(void *handle, void *data,
                          int (*terminate)(void *data)) {
  IPASIRSolver &solver = unwrap(handle);
  if (!terminate) {
    solver.backend->setTerminateCallback(nullptr);
    return;
  }
  solver.backend->setTerminateCallback(
      [data, terminate] { return terminate(data) != 0; });
}

void ipasir_set_learn(void *handle, void *data, int max_length,
                      void (*learn)(void *data, int32_t *clause)) {
  IPASIRSolver &solver = unwrap(handle);
  if (!learn) {
    solver.backend->setLearnCallback(max_length, nullptr);
    return;
  }
  solver.backend->setLearnCallback(
      max_length, [&solver, data, learn](llvm::ArrayRef<int> clause) {
        solver.learntClause.assign(clause.begin(), clause.end());
        solver.learntClause.push_back(0);
        learn(data, solver.learntClause.data());
      });
}
