//===- DIMACS.h - Reader of DIMACS CNF text ---------------------*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Reads CNF formulas in the DIMACS format and streams their clauses to a
// callback or straight into an `IncrementalSATSolver`.
//
// The text holds comment lines starting with "c", one header, then clauses:
// literals separated by blanks, each clause terminated by 0 and free to span
// lines. A line starting with "%" ends the formula (the trailer of the SATLIB
// benchmark files). Two headers exist:
//
// - "p cnf <variables> <clauses>": every literal's variable is at most the
//   declared count, and there are exactly the declared number of clauses.
// - "p inccnf" (incremental CNF): no counts; clauses and assumption lines
//   "a <literals> 0", each on one line, in any order. Each assumption line
//   asks for a solve under its literals over the clauses read before it.
//
// The reader accepts any bytes and reports the first fault as a
// `korvi::TextParseError` at its position; it never asserts or aborts.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_SUPPORT_DIMACS_H
#define KORVI_SUPPORT_DIMACS_H

#include "korvi/support/SATSolver.h"

#include "llvm/ADT/ArrayRef.h"
#include "llvm/ADT/STLFunctionalExtras.h"
#include "llvm/ADT/StringRef.h"
#include "llvm/Support/Error.h"

#include <climits>

namespace korvi {

/// What the header of a DIMACS text declares.
struct DIMACSHeader {
  /// The header is "p inccnf", which declares no counts.
  bool incremental = false;
  /// The variable and clause counts of "p cnf"; 0 for "p inccnf".
  unsigned numVariables = 0;
  unsigned numClauses = 0;
};

/// Where `readDIMACS` hands what it reads. Each array is valid only during the
/// call. The callbacks are called in the order of the text, each clause as
/// soon as its terminator is read, so a fault later in the text comes after
/// the clauses before it have been handed on.
struct DIMACSCallbacks {
  /// Receives the header, once, before anything else.
  llvm::function_ref<void(const DIMACSHeader &)> onHeader;
  /// Receives each clause without its terminator.
  llvm::function_ref<void(llvm::ArrayRef<int>)> onClause;
  /// Receives the literals of each assumption line of "p inccnf" input. When
  /// empty, an assumption line is a fault.
  llvm::function_ref<void(llvm::ArrayRef<int>)> onAssumptions;
};

/// Reads the DIMACS text `text`, handing its parts to `callbacks`. A variable
/// above `maxVariable`, in the header's count or in a literal, is a fault.
/// Returns the header, or the first fault as a `korvi::TextParseError`.
llvm::Expected<DIMACSHeader> readDIMACS(llvm::StringRef text,
                                        const DIMACSCallbacks &callbacks,
                                        int maxVariable = INT_MAX);

/// Reads the DIMACS text `text` into `solver`: declares the header's
/// variables with `reserveVars`, then adds each clause with `addClause`.
/// Variables above `solver.getVariableLimit()` are faults. Assumption lines go
/// to `onAssumptions`, which may solve under them, the solver holding the
/// clauses read so far; without it they are faults.
llvm::Expected<DIMACSHeader>
readDIMACS(llvm::StringRef text, IncrementalSATSolver &solver,
           llvm::function_ref<void(llvm::ArrayRef<int>)> onAssumptions = {});

} // namespace korvi

#endif // KORVI_SUPPORT_DIMACS_H
