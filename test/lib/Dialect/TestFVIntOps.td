//===- TestFVIntOps.td - Four-valued constants -------------*- tablegen -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

def Test_FVIntConstantOp : Test_Op<"fvint_constant"> {
  let summary = "A four-valued integer constant";
  let description = [{
    Holds a four-valued integer of its result's width, written as `parseFVInt`
    reads it. The constant is sign-extended or truncated to the result type,
    which defaults to the width the constant's text gives:

    ```mlir
    %0 = test.fvint_constant hXF : i8
    %1 = test.fvint_constant -1 : i16
    %2 = test.fvint_constant b01XZ
    ```
  }];
  let arguments = (ins APIntAttr:$value, APIntAttr:$unknown);
  let results = (outs AnySignlessInteger:$result);
  let hasCustomAssemblyFormat = 1;
  let hasVerifier = 1;
  let extraClassDeclaration = [{
    /// The constant's four-valued integer.
    ::korvi::FVInt getFVInt();
  }];
}
