//===- korvi-opt.cpp - The KORVI optimizer driver -------------------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// An mlir-opt style driver over the builtin dialect and the test dialect, with
// the test passes and the library's passes registered. `--version` prints the
// library's version and SAT backends, as `korvi-tool version` does.
//
//===----------------------------------------------------------------------===//

#include "StandardStreams.h"
#include "TestDialect.h"
#include "TestPasses.h"
#include "ToolVersion.h"
#include "korvi/support/Passes.h"

#include "mlir/IR/DialectRegistry.h"
#include "mlir/Tools/mlir-opt/MlirOptMain.h"
#include "llvm/Support/CommandLine.h"

int main(int argc, char **argv) {
  if (!korvi::tool::reserveStandardStreams())
    return 1;
  llvm::cl::SetVersionPrinter(korvi::tool::printToolVersion);

  mlir::DialectRegistry registry;
  registry.insert<korvi::test::TestDialect>();
  korvi::registerPasses();
  korvi::test::registerTestPasses();

  return mlir::asMainReturnCode(
      mlir::MlirOptMain(argc, argv, "KORVI optimizer driver\n", registry));
}
