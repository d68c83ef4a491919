// A small system on chip in the test dialect: two cores, each with an ALU and
// a cache that is built either from SRAM or from a register file, a memory,
// an optional debug unit, and a self-test harness that drives one ALU alone.
module {
  test.module @SoC {
    test.instance "cpu0" @Core
    test.instance "cpu1" @Core
    test.instance "mem" @Memory
    test.cond {
      test.instance "dbg" @Debug
    } else {
    }
  }
  test.module @Core attributes {test.root} {
    test.instance "alu" @ALU
    test.instance_choice "cache" [@SRAM, @RegFile]
  }
  test.module @ALU {
  }
  test.module @Memory {
    test.instance "bank" @SRAM
  }
  test.module @SRAM {
  }
  test.module @RegFile {
  }
  test.module @Debug {
  }
  test.module @SelfTest {
    test.instance "dut" @ALU
  }
}
