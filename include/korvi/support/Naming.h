//===- Naming.h - Name choice and name hints ---*- C++ -*-===//

#ifndef KORVI_SUPPORT_NAMING_H
#define KORVI_SUPPORT_NAMING_H

namespace korvi {} // namespace korvi

#endif // KORVI_SUPPORT_NAMING_H
