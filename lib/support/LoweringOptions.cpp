//===- LoweringOptions.cpp - SystemVerilog lowering options ---===//

#include "korvi/support/LoweringOptions.h"
