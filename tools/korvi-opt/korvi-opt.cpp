//===- korvi-opt.cpp - The KORVI optimizer driver -------------------------===//
//
// An mlir-opt style driver over the builtin dialect and the test dialect, with
// the test passes and the library's passes registered.
//
//===----------------------------------------------------------------------===//

#include "TestDialect.h"
#include "TestPasses.h"
#include "korvi/support/Passes.h"

#include "mlir/IR/DialectRegistry.h"
#include "mlir/Pass/Pass.h"
#include "mlir/Pass/PassManager.h"
#include "mlir/Pass/PassRegistry.h"
#include "mlir/Tools/mlir-opt/MlirOptMain.h"

int main(int argc, char **argv) {
  mlir::DialectRegistry registry;
  registry.insert<korvi::test::TestDialect>();

  mlir::PassPipelineRegistration<>(
      "korvi-simple-canonicalize",
      "Canonicalize top-down without simplifying regions",
      [](mlir::OpPassManager &pm) {
        pm.addPass(korvi::createSimpleCanonicalizerPass());
      });
  korvi::test::registerTestPasses();

  return mlir::asMainReturnCode(
      mlir::MlirOptMain(argc, argv, "KORVI optimizer driver\n", registry));
}
