// Compact custom syntax: implicit names, an inverted operand, a keyword
// boolean and a region initialised from operands.
test.plain_region {
  %a = test.keyword_named : i1
  %b = test.keyword_named name "b_reg" : i1
  %and = test.and_inv not %a, %b : i1
  test.keyword_bool on
  test.initialized_region (%x : i1 = %and) {
    test.sink %x : i1
  }
}
