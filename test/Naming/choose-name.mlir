// RUN: korvi-opt %s -test-choose-name -allow-unregistered-dialect -verify-diagnostics -split-input-file

%named = test.named {name = "count"} : i32
%hinted = test.source {"sv.namehint" = "count_next"} : i32
// expected-remark @below {{chose "count"}}
"other.use"(%named, %hinted) {test.choose} : (i32, i32) -> ()
// expected-remark @below {{chose "count"}}
"other.use"(%hinted, %named) {test.choose} : (i32, i32) -> ()

// -----

// A temporary name gives way to a hint, even one beginning with "_"; an empty
// name counts as none.
%temp = test.named {name = "_T_7"} : i32
%empty = test.named {name = "", "sv.namehint" = "_sum"} : i32
// expected-remark @below {{chose "_sum"}}
"other.use"(%temp, %empty) {test.choose} : (i32, i32) -> ()
// expected-remark @below {{chose "_sum"}}
"other.use"(%empty, %temp) {test.choose} : (i32, i32) -> ()

// -----

%a = test.source : i32
%b = test.source {name = 3 : i32} : i32
// expected-remark @below {{chose no name}}
"other.use"(%a, %b) {test.choose} : (i32, i32) -> ()

// -----

test.plain_region {
^bb0(%arg: i32):
  %a = test.source : i32
  // expected-error @below {{expected two operands defined by operations}}
  "other.use"(%a, %arg) {test.choose} : (i32, i32) -> ()
}
