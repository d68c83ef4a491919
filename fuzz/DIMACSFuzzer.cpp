//===- DIMACSFuzzer.cpp - Fuzz the DIMACS reader --------------------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Reads arbitrary text as DIMACS CNF or incremental CNF. Reading must never
// crash, a fault must be reported within the text, and what the reader hands
// on must match the header: one header first, as many clauses as it declares,
// every literal nonzero and within the declared or the given variable range,
// and assumption lines only in incremental input.
//
//===----------------------------------------------------------------------===//

#include "korvi/support/DIMACS.h"
#include "korvi/support/TextParseError.h"

#include "llvm/Support/ErrorHandling.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
/// The variable limit of the reader, low enough that the fuzzer reaches it.
constexpr int kMaxVariable = 1000;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  llvm::StringRef text(reinterpret_cast<const char *>(data), size);
  korvi::DIMACSHeader seen;
  bool haveHeader = false;
  unsigned numClauses = 0;
  auto onHeader = [&](const korvi::DIMACSHeader &header) {
    if (haveHeader)
      llvm::report_fatal_error("a second header handed on");
    haveHeader = true;
    seen = header;
    if (header.numVariables > static_cast<unsigned>(kMaxVariable))
      llvm::report_fatal_error("more variables than the limit");
  };
  auto checkLiterals = [&](llvm::ArrayRef<int> literals) {
    if (!haveHeader)
      llvm::report_fatal_error("literals before the header");
    unsigned bound = seen.incremental ? kMaxVariable : seen.numVariables;
    for (int literal : literals)
      if (literal == 0 || static_cast<unsigned>(std::abs(literal)) > bound)
        llvm::report_fatal_error("a literal out of range handed on");
  };
  auto onClause = [&](llvm::ArrayRef<int> clause) {
    checkLiterals(clause);
    ++numClauses;
  };
  auto onAssumptions = [&](llvm::ArrayRef<int> assumptions) {
    if (!seen.incremental)
      llvm::report_fatal_error("assumptions outside incremental input");
    checkLiterals(assumptions);
  };
  korvi::DIMACSCallbacks callbacks;
  callbacks.onHeader = onHeader;
  callbacks.onClause = onClause;
  callbacks.onAssumptions = onAssumptions;

  llvm::Expected<korvi::DIMACSHeader> header =
      korvi::readDIMACS(text, callbacks, kMaxVariable);
  if (!header) {
    llvm::handleAllErrors(header.takeError(),
                          [&](const korvi::TextParseError &error) {
                            if (error.getOffset() > size)
                              llvm::report_fatal_error(
                                  "a fault reported past the end of the text");
                          });
    return 0;
  }
  if (!haveHeader || header->incremental != seen.incremental ||
      (!header->incremental && numClauses != header->numClauses))
    llvm::report_fatal_error("clauses do not match the header");
  return 0;
}
