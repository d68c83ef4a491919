//===- TestPasses.h - Registration of the test passes -----------*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_TEST_PASSES_H
#define KORVI_TEST_PASSES_H

namespace korvi::test {

/// Registers every test pass with MLIR's pass registry.
void registerTestPasses();

/// Registers the passes exercising the symbol cache and procedural regions.
void registerTestMiscPasses();
void registerTestLoweringOptionsPasses();

/// Registers the passes exercising backedges, name choice and name hints.
void registerTestNamingPasses();

/// Registers the passes exercising the instance graph and instance paths.
void registerTestInstanceGraphPasses();

} // namespace korvi::test

#endif // KORVI_TEST_PASSES_H
