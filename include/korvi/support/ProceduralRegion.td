//===- ProceduralRegion.td - Procedural region traits ------*- tablegen -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// ODS declarations of the traits of korvi/support/ProceduralRegion.h.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_SUPPORT_PROCEDURALREGION_TD
#define KORVI_SUPPORT_PROCEDURALREGION_TD

include "mlir/IR/OpBase.td"

/// The regions of the operation hold procedural code.
def ProceduralRegion : NativeOpTrait<"ProceduralRegion"> {
  let cppNamespace = "::korvi";
}

/// The regions of the operation hold non-procedural code.
def NonProceduralRegion : NativeOpTrait<"NonProceduralRegion"> {
  let cppNamespace = "::korvi";
}

#endif // KORVI_SUPPORT_PROCEDURALREGION_TD
