//===- TestMiscOps.cpp - Symbols, procedural regions, folding -------------===//

#include "TestDialect.h"

using namespace mlir;
using namespace korvi::test;

// Leaves both placement checks to the library's procedural region verifiers, and folds a copy to
// its own input.
LogicalResult RequiresProceduralOp::verify() {
  return korvi::verifyNotInNonProceduralRegion(*this);
}

LogicalResult ForbidsProceduralOp::verify() {
  return korvi::verifyNotInProceduralRegion(*this);
}

OpFoldResult CopyOp::fold(FoldAdaptor adaptor) { return getInput(); }
