//===- BackedgeBuilder.h - Backedges and the value mapper ---*- C++ -*-===//

#ifndef KORVI_SUPPORT_BACKEDGEBUILDER_H
#define KORVI_SUPPORT_BACKEDGEBUILDER_H

namespace korvi {} // namespace korvi

#endif // KORVI_SUPPORT_BACKEDGEBUILDER_H
