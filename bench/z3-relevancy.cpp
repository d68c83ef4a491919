//===- z3-relevancy.cpp - Z3's relevancy setting on DIMACS files ----------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Usage: z3-relevancy REPETITIONS FILE...
//
// Loads and solves each DIMACS file through LLVM's SMT interface to Z3 the way
// the Z3 backend does (constants made on first use, each clause a balanced
// tree of two-operand ORs), once with Z3's default "relevancy" and once with
// relevancy 0, alternating, REPETITIONS times each. Prints per file the answer,
// the median milliseconds of each setting and their ratio (relevancy 0 over
// the default), then the same through the library's Z3 backend.
//
//===----------------------------------------------------------------------===//

#include "korvi/support/DIMACS.h"
#include "korvi/support/SATSolver.h"

#include "llvm/ADT/SmallString.h"
#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/ADT/Twine.h"
#include "llvm/Support/Format.h"
#include "llvm/Support/MemoryBuffer.h"
#include "llvm/Support/Path.h"
#include "llvm/Support/SMTAPI.h"
#include "llvm/Support/raw_ostream.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

/// Loads `text` into a fresh Z3 solver and solves it; returns the answer.
int solveWithZ3(llvm::StringRef text, bool relevancyZero) {
  llvm::SMTSolverRef solver = llvm::CreateZ3Solver();
  if (relevancyZero)
    solver->setUnsignedParam("relevancy", 0);
  std::vector<llvm::SMTExprRef> variables;
  auto literal = [&](int l) {
    size_t v = std::abs(l);
    if (variables.size() < v)
      variables.resize(v, nullptr);
    if (!variables[v - 1]) {
      llvm::SmallString<16> name;
      ("v" + llvm::Twine(v)).toVector(name);
      variables[v - 1] = solver->mkSymbol(name.c_str(), solver->getBoolSort());
    }
    return l < 0 ? solver->mkNot(variables[v - 1]) : variables[v - 1];
  };
  auto addClause = [&](llvm::ArrayRef<int> clause) {
    llvm::SmallVector<llvm::SMTExprRef, 12> terms;
    for (int l : clause)
      terms.push_back(literal(l));
    if (terms.empty())
      terms.push_back(solver->mkBoolean(false));
    while (terms.size() > 1) {
      size_t pairs = terms.size() / 2;
      for (size_t i = 0; i < pairs; ++i)
        terms[i] = solver->mkOr(terms[2 * i], terms[2 * i + 1]);
      if (terms.size() % 2)
        terms[pairs++] = terms.back();
      terms.truncate(pairs);
    }
    solver->addConstraint(terms.front());
  };
  korvi::DIMACSCallbacks callbacks;
  callbacks.onClause = addClause;
  if (llvm::Expected<korvi::DIMACSHeader> header =
          korvi::readDIMACS(text, callbacks))
    (void)header;
  else
    llvm::report_fatal_error(llvm::Twine(llvm::toString(header.takeError())));
  std::optional<bool> answer = solver->check();
  return !answer ? 0 : *answer ? 10 : 20;
}

/// Loads `text` into the library's Z3 backend and solves it.
int solveWithBackend(llvm::StringRef text) {
  std::unique_ptr<korvi::IncrementalSATSolver> solver =
      korvi::createZ3SATSolver();
  if (llvm::Expected<korvi::DIMACSHeader> header =
          korvi::readDIMACS(text, *solver))
    (void)header;
  else
    llvm::report_fatal_error(llvm::Twine(llvm::toString(header.takeError())));
  return solver->solve();
}

template <typename Function>
double timeMilliseconds(Function function, int &answer) {
  Clock::time_point start = Clock::now();
  answer = function();
  return std::chrono::duration<double, std::milli>(Clock::now() - start)
      .count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}
} // namespace

int main(int argc, char **argv) {
  if (argc < 3) {
    llvm::errs() << "usage: z3-relevancy REPETITIONS FILE...\n";
    return 2;
  }
  int repetitions = std::max(1, std::atoi(argv[1]));
  llvm::outs() << "file answer default-ms relevancy0-ms ratio backend-ms\n";
  for (int i = 2; i < argc; ++i) {
    auto buffer = llvm::MemoryBuffer::getFile(argv[i]);
    if (!buffer) {
      llvm::errs() << argv[i] << ": " << buffer.getError().message() << "\n";
      return 1;
    }
    llvm::StringRef text = (*buffer)->getBuffer();
    std::vector<double> defaults, zeros, backend;
    int answer = 0, other = 0;
    for (int r = 0; r < repetitions; ++r) {
      defaults.push_back(
          timeMilliseconds([&] { return solveWithZ3(text, false); }, answer));
      zeros.push_back(
          timeMilliseconds([&] { return solveWithZ3(text, true); }, other));
      if (other != answer)
        llvm::report_fatal_error("the settings give different answers");
      backend.push_back(
          timeMilliseconds([&] { return solveWithBackend(text); }, other));
      if (other != answer)
        llvm::report_fatal_error("the backend gives another answer");
    }
    double d = median(defaults), z = median(zeros);
    llvm::outs() << llvm::sys::path::filename(argv[i]) << " " << answer << " "
                 << llvm::format("%.2f %.2f %.3f %.2f", d, z, z / d,
                                 median(backend))
                 << "\n";
  }
  return 0;
}
