//===- TestMiscOps.cpp - Symbols, procedural regions, folding -------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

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
