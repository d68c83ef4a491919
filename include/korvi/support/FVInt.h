//===- FVInt.h - Four-valued integers ---*- C++ -*-===//

#ifndef KORVI_SUPPORT_FVINT_H
#define KORVI_SUPPORT_FVINT_H

namespace korvi {} // namespace korvi

#endif // KORVI_SUPPORT_FVINT_H
