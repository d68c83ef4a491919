//===- DIMACSFuzzer.cpp - Fuzz the DIMACS reader of korvi-tool sat --------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Reads arbitrary text as a DIMACS CNF formula. Reading must never crash, a
// fault must be reported within the text, and a formula it accepts must hold as
// many clauses as its header declares, each closed by 0, with every variable
// within the declared range.
//
//===----------------------------------------------------------------------===//

#include "CommandLine.h"
#include "DIMACSReader.h"

#include "llvm/Support/ErrorHandling.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  llvm::StringRef text(reinterpret_cast<const char *>(data), size);
  llvm::Expected<korvi::tool::DIMACSFormula> formula =
      korvi::tool::parseDIMACS(text);
  if (!formula) {
    llvm::handleAllErrors(formula.takeError(),
                          [&](const korvi::TextParseError &error) {
                            if (error.getOffset() > size)
                              llvm::report_fatal_error(
                                  "a fault reported past the end of the text");
                          });
    return 0;
  }

  if (formula->numVariables > korvi::tool::kMaxDIMACSVariables)
    llvm::report_fatal_error("more variables than the reader allows");
  unsigned clauses = 0;
  for (int literal : formula->literals) {
    if (literal == 0)
      ++clauses;
    else if (static_cast<unsigned>(std::abs(literal)) > formula->numVariables)
      llvm::report_fatal_error("literal outside the declared variables");
  }
  if (clauses != formula->numClauses ||
      (!formula->literals.empty() && formula->literals.back() != 0))
    llvm::report_fatal_error("clauses do not match the header");
  return 0;
}
