//===- IRTestSupport.h - Shared helpers of the IR unit tests ----*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// What the unit tests of IR-facing code share: a fixture whose context has the
// test dialect loaded, a parse helper that fails the test on bad input, and a
// collector of the diagnostics a test provokes.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_UNITTESTS_SUPPORT_IRTESTSUPPORT_H
#define KORVI_UNITTESTS_SUPPORT_IRTESTSUPPORT_H

#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/IR/OwningOpRef.h"
#include "llvm/ADT/StringRef.h"

#include "gtest/gtest.h"

#include <string>
#include <utility>
#include <vector>

namespace korvi::test {

/// A diagnostic as it was reported, with its notes.
struct ReportedDiagnostic {
  mlir::DiagnosticSeverity severity;
  mlir::Location loc;
  std::string message;
  std::vector<std::pair<mlir::Location, std::string>> notes;
};

/// Records every diagnostic reported in a context while it lives, in order,
/// instead of letting the context print it.
class DiagnosticCollector {
public:
  explicit DiagnosticCollector(mlir::MLIRContext *context);
  DiagnosticCollector(const DiagnosticCollector &) = delete;
  DiagnosticCollector &operator=(const DiagnosticCollector &) = delete;

  /// The messages of the recorded diagnostics, in the order they came.
  std::vector<std::string> getMessages() const;

  const ReportedDiagnostic &operator[](size_t index) const {
    return reported[index];
  }
  size_t size() const { return reported.size(); }
  bool empty() const { return reported.empty(); }
  std::vector<ReportedDiagnostic>::const_iterator begin() const {
    return reported.begin();
  }
  std::vector<ReportedDiagnostic>::const_iterator end() const {
    return reported.end();
  }
  /// Forgets what was recorded so far.
  void clear() { reported.clear(); }

private:
  std::vector<ReportedDiagnostic> reported;
  mlir::ScopedDiagnosticHandler handler;
};

/// Parses `source` as a module in `context`, verifying it unless `verify` is
/// false. Adds a test failure that quotes the source when it does not parse,
/// and then returns a null module.
mlir::OwningOpRef<mlir::ModuleOp> parseTestModule(mlir::MLIRContext &context,
                                                  llvm::StringRef source,
                                                  bool verify = true);

/// A fixture whose context has the test dialect loaded before any member of a
/// derived fixture is built.
class TestDialectFixture : public testing::Test {
protected:
  TestDialectFixture();

  /// Parses `source` as a module in the fixture's context (`parseTestModule`).
  mlir::OwningOpRef<mlir::ModuleOp> parse(llvm::StringRef source,
                                          bool verify = true) {
    return parseTestModule(context, source, verify);
  }

  mlir::MLIRContext context;
};

} // namespace korvi::test

#endif // KORVI_UNITTESTS_SUPPORT_IRTESTSUPPORT_H
