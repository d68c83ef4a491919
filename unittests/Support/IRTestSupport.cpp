//===- IRTestSupport.cpp - Shared helpers of the IR unit tests ------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "IRTestSupport.h"

#include "TestDialect.h"

#include "mlir/Parser/Parser.h"

using namespace korvi::test;

DiagnosticCollector::DiagnosticCollector(mlir::MLIRContext *context)
    : handler(context, [this](mlir::Diagnostic &diagnostic) {
        ReportedDiagnostic entry{diagnostic.getSeverity(),
                                 diagnostic.getLocation(),
                                 diagnostic.str(),
                                 {}};
        for (mlir::Diagnostic &note : diagnostic.getNotes())
          entry.notes.emplace_back(note.getLocation(), note.str());
        reported.push_back(std::move(entry));
      }) {}

std::vector<std::string> DiagnosticCollector::getMessages() const {
  std::vector<std::string> messages;
  for (const ReportedDiagnostic &entry : reported)
    messages.push_back(entry.message);
  return messages;
}

mlir::OwningOpRef<mlir::ModuleOp>
korvi::test::parseTestModule(mlir::MLIRContext &context, llvm::StringRef source,
                             bool verify) {
  mlir::ParserConfig config(&context, verify);
  mlir::OwningOpRef<mlir::ModuleOp> module =
      mlir::parseSourceString<mlir::ModuleOp>(source, config);
  EXPECT_TRUE(module) << "the test's IR does not parse:\n" << source.str();
  return module;
}

TestDialectFixture::TestDialectFixture() { context.loadDialect<TestDialect>(); }
