//===- LoweringOptions.h - SystemVerilog lowering options ---*- C++ -*-===//

#ifndef KORVI_SUPPORT_LOWERINGOPTIONS_H
#define KORVI_SUPPORT_LOWERINGOPTIONS_H

namespace korvi {} // namespace korvi

#endif // KORVI_SUPPORT_LOWERINGOPTIONS_H
