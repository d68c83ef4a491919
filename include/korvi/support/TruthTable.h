//===- TruthTable.h - Truth tables, NPN forms and ISOP ---*- C++ -*-===//

#ifndef KORVI_SUPPORT_TRUTHTABLE_H
#define KORVI_SUPPORT_TRUTHTABLE_H

namespace korvi {} // namespace korvi

#endif // KORVI_SUPPORT_TRUTHTABLE_H
