//===- SyntaxFuzzer.cpp - Fuzz the test dialect's custom syntax -----------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Parses arbitrary text as IR of the test dialect, whose operations use the
// library's custom directives, and prints what parses. Parsing reports errors
// through diagnostics; it must never crash. Whatever parses and verifies must
// print text that parses again to the same text.
//
//===----------------------------------------------------------------------===//

#include "TestDialect.h"

#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/IR/Verifier.h"
#include "mlir/Parser/Parser.h"
#include "llvm/Support/ErrorHandling.h"
#include "llvm/Support/raw_ostream.h"

#include <cstddef>
#include <cstdint>

using namespace mlir;

namespace {
std::string print(ModuleOp module) {
  std::string text;
  llvm::raw_string_ostream os(text);
  module.print(os);
  return text;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // A context per input: the operation names and attributes of every input
  // would otherwise pile up in one until the fuzzer runs out of memory.
  MLIRContext contextStorage(MLIRContext::Threading::DISABLED);
  contextStorage.loadDialect<korvi::test::TestDialect>();
  MLIRContext *context = &contextStorage;
  ScopedDiagnosticHandler ignoreDiagnostics(
      context, [](Diagnostic &) { return success(); });

  // MLIR's lexer reads source text up to a terminating NUL, as files read
  // through llvm::MemoryBuffer have.
  std::string source(reinterpret_cast<const char *>(data), size);
  OwningOpRef<ModuleOp> module = parseSourceString<ModuleOp>(source, context);
  if (!module)
    return 0;

  std::string printed = print(*module);
  OwningOpRef<ModuleOp> reparsed =
      parseSourceString<ModuleOp>(printed, context);
  if (!reparsed || print(*reparsed) != printed)
    llvm::report_fatal_error("printed IR does not parse back to itself:\n" +
                             llvm::Twine(printed));
  return 0;
}
