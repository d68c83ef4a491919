//===- DIMACSReader.h - Reader of DIMACS CNF text ---------------*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Reads a CNF formula in the DIMACS format: comment lines starting with "c",
// one header "p cnf <variables> <clauses>", then the clauses as literals
// separated by white space, each clause terminated by 0 and free to span
// lines. A line starting with "%" ends the formula (the trailer of the SATLIB
// benchmark files). The reader accepts any bytes and reports the first fault
// with its position; it never asserts or aborts.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_TOOL_DIMACSREADER_H
#define KORVI_TOOL_DIMACSREADER_H

#include "llvm/ADT/StringRef.h"
#include "llvm/Support/Error.h"

#include <vector>

namespace korvi::tool {

/// The largest variable count a header may declare. Every declared variable
/// costs the solver a constant, so a header cannot ask for unbounded memory.
constexpr unsigned kMaxDIMACSVariables = 1u << 22;

/// A CNF formula as read from DIMACS text.
struct DIMACSFormula {
  /// The variable count the header declares; every literal's variable is at
  /// most this.
  unsigned numVariables = 0;
  /// The number of clauses, as declared and as read.
  unsigned numClauses = 0;
  /// The literals of all clauses in order, each clause terminated by 0.
  std::vector<int> literals;
};

/// Parses the DIMACS text `text`. On malformed input returns a
/// `korvi::TextParseError` at the first fault.
llvm::Expected<DIMACSFormula> parseDIMACS(llvm::StringRef text);

} // namespace korvi::tool

#endif // KORVI_TOOL_DIMACSREADER_H
