module {
  module @first {
  }
  module @second {
    %0 = "other.value"() : () -> i8
    %1 = builtin.unrealized_conversion_cast %0 : i8 to i16
    %2 = builtin.unrealized_conversion_cast %1 : i16 to i8
    %3 = builtin.unrealized_conversion_cast %2 : i8 to i32
    "other.use"(%2) : (i8) -> ()
  }
}
