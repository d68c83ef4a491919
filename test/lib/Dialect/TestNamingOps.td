//===- TestNamingOps.td - Operations with declared names ---*- tablegen -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

//===----------------------------------------------------------------------===//
// Names
//===----------------------------------------------------------------------===//

def Test_NamedOp : Test_Op<"named"> {
  let summary = "Produces a value and declares its name as an inherent attribute";
  let arguments = (ins OptionalAttr<StrAttr>:$name);
  let results = (outs AnyType:$result);
  let assemblyFormat = "attr-dict `:` type($result)";
}
