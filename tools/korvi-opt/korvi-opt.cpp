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
#include "mlir/Tools/mlir-opt/MlirOptMain.h"
#include "llvm/Support/Process.h"

int main(int argc, char **argv) {
  // Files opened later must never become descriptor 0, 1 or 2.
  if (llvm::sys::Process::FixupStandardFileDescriptors())
    return 1;

  mlir::DialectRegistry registry;
  registry.insert<korvi::test::TestDialect>();
  korvi::registerPasses();
  korvi::test::registerTestPasses();

  return mlir::asMainReturnCode(
      mlir::MlirOptMain(argc, argv, "KORVI optimizer driver\n", registry));
}
