// RUN: korvi-opt %s | FileCheck %s
// RUN: korvi-opt %s > %t.1.mlir && korvi-opt %t.1.mlir > %t.2.mlir
// RUN: diff %t.1.mlir %t.2.mlir
// RUN: korvi-opt %s --mlir-print-op-generic | FileCheck %s --check-prefix=GENERIC

// The keyword form: a name that parsing would infer is not written.
// CHECK-LABEL: test.plain_region
// CHECK-NEXT:  %foo = test.keyword_named : i1
// CHECK-NEXT:  %0 = test.keyword_named : i1
// CHECK-NEXT:  %baz = test.keyword_named : i1
// CHECK-NEXT:  %1 = test.keyword_named : i1
// CHECK-NEXT:  %[[Q:.*]] = test.keyword_named name "\22quoted\22" : i1
// CHECK-NEXT:  %foo_0 = test.keyword_named name "foo" : i1
// CHECK-NEXT:  %shown = test.keyword_named name "" {test.result_name = "shown"} : i1
// CHECK-NEXT:  %shown2 = test.keyword_named name "bar" {test.result_name = "shown2"} : i1
// GENERIC-LABEL: "test.plain_region"
// GENERIC:  "test.keyword_named"() <{name = "foo"}>
// GENERIC:  "test.keyword_named"() <{name = ""}>
// GENERIC:  "test.keyword_named"() <{name = "baz"}>
// GENERIC:  "test.keyword_named"() <{name = ""}>
// GENERIC:  "test.keyword_named"() <{name = "\22quoted\22"}>
// GENERIC:  "test.keyword_named"() <{name = "foo"}>
// GENERIC:  "test.keyword_named"() <{name = ""}>
// GENERIC:  "test.keyword_named"() <{name = "bar"}>
test.plain_region {
  %foo = test.keyword_named : i1
  %0 = test.keyword_named : i1
  %bar = test.keyword_named name "baz" : i1
  %empty = test.keyword_named name "" : i1
  %1 = test.keyword_named name "\"quoted\"" : i1
  %2 = test.keyword_named name "foo" : i1
  %3 = test.keyword_named name "" {test.result_name = "shown"} : i1
  %4 = test.keyword_named name "bar" {test.result_name = "shown2"} : i1
}

// The attribute-dictionary form: "name" is left out only when inferred, and
// an operation without results infers the empty name.
// CHECK-LABEL: test.plain_region
// CHECK-NEXT:  %a = test.dict_named  : () -> i8
// CHECK-NEXT:  %0 = test.dict_named  : () -> i8
// CHECK-NEXT:  %other = test.dict_named  : () -> i8
// CHECK-NEXT:  %c = test.dict_named %a {extra = 1 : i32} : (i8) -> i8
// CHECK-NEXT:  %x = test.dict_named  {test.result_name = "x"} : () -> i8
// CHECK-NEXT:  %x_0 = test.dict_named  {name = "x"} : () -> i8
// CHECK-NEXT:  test.dict_named  {name = "nothing"} : () -> ()
// CHECK-NEXT:  test.dict_named  : () -> ()
// CHECK-NEXT:  %1 = test.dict_named  {name = 5 : i32} : () -> i8
// GENERIC-LABEL: "test.plain_region"
// GENERIC:  "test.dict_named"() {name = "a"}
// GENERIC:  "test.dict_named"() {name = ""}
// GENERIC:  "test.dict_named"() {name = "other"}
// GENERIC:  "test.dict_named"(%{{.*}}) {extra = 1 : i32, name = "c"}
// GENERIC:  "test.dict_named"() {name = "x", test.result_name = "x"}
// GENERIC:  "test.dict_named"() {name = "x"}
// GENERIC:  "test.dict_named"() {name = "nothing"}
// GENERIC:  "test.dict_named"() {name = ""}
// GENERIC:  "test.dict_named"() {name = 5 : i32}
test.plain_region {
  %a = test.dict_named : () -> i8
  %0 = test.dict_named : () -> i8
  %b = test.dict_named {name = "other"} : () -> i8
  %c = test.dict_named %a {extra = 1 : i32} : (i8) -> i8
  %x = test.dict_named {test.result_name = "x"} : () -> i8
  %1 = test.dict_named {name = "x"} : () -> i8
  test.dict_named {name = "nothing"} : () -> ()
  test.dict_named : () -> ()
  // A "name" of another kind is kept, and printed.
  %2 = test.dict_named {name = 5 : i32} : () -> i8
}
