downstream.module @Top {
  downstream.instance "cpu0" @Core
  downstream.instance "cpu1" @Core
  downstream.instance "uart" @Uart
}
downstream.module @Core {
  downstream.instance "alu" @ALU
}
downstream.module @ALU {
}
downstream.module @Uart {
}
downstream.module @Spare {
}
