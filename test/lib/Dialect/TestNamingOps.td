//===- TestNamingOps.td - Operations with declared names ---*- tablegen -*-===//

//===----------------------------------------------------------------------===//
// Names
//===----------------------------------------------------------------------===//

def Test_NamedOp : Test_Op<"named"> {
  let summary = "Produces a value and declares its name as an inherent attribute";
  let arguments = (ins OptionalAttr<StrAttr>:$name);
  let results = (outs AnyType:$result);
  let assemblyFormat = "attr-dict `:` type($result)";
}
